/*
 * Tells whether a native X11 event is the window manager's request to close a window: a client
 * message of type WM_PROTOCOLS whose first value is WM_DELETE_WINDOW.
 */
#include "ui/desktop_close_request.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <string_view>

namespace kavron::ui {
namespace {

struct CloseAtoms {
  xcb_atom_t protocols = XCB_ATOM_NONE;      // WM_PROTOCOLS
  xcb_atom_t delete_window = XCB_ATOM_NONE;  // WM_DELETE_WINDOW
};

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  // Waits for the server's answer; the reply is allocated with malloc and is the caller's to free.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

CloseAtoms AtomsOf(xcb_connection_t* connection) {
  if (connection == nullptr) return {};
  return {Atom(connection, "WM_PROTOCOLS"), Atom(connection, "WM_DELETE_WINDOW")};
}

}  // namespace

bool IsDesktopCloseRequest(const QByteArray& event_type, void* message) {
  if (event_type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client, so 0xA1 and 0x21 both count as client
  // messages.
  if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
  // Looked up once, at the first client message; without an X11 connection both stay XCB_ATOM_NONE
  // and nothing matches.
  static const CloseAtoms atoms = [] {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return AtomsOf(x11 == nullptr ? nullptr : x11->connection());
  }();
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
  return client->format == 32 && atoms.protocols != XCB_ATOM_NONE && client->type == atoms.protocols &&
         client->data.data32[0] == atoms.delete_window;
}

}  // namespace kavron::ui
