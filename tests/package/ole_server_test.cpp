/*
 * Exercises component ownership, the connection rules of TOleServer and the class palette without
 * a real COM server. Small subclasses stand in: one writes to a log its test owns, so destruction
 * order can be read afterwards, the other counts the virtual calls the base class makes. Both rely
 * on the base class to decide when those overrides run. The palette test registers classes first,
 * then reads them back by page.
 */
#include "platform/ole_server/ole_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/ole_server/component.h"
#include "platform/ole_server/palette.h"

namespace kavron::ole_server {
namespace {

using com::operator""_guid;

// A component that writes its name into a log when it is destroyed.
struct Logged : TComponent {
  // The log is held by reference, so a test declares it before its components and reads it after
  // they are gone.
  Logged(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TComponent(owner), name_(std::move(name)), log_(log) {}
  // A derived destructor body runs before the base destructor, so an owner logs its own name
  // before the components it owns log theirs.
  ~Logged() override { log_.push_back(name_); }
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(Component, OwnerDestroysItsComponentsNewestFirst) {
  std::vector<std::string> log;
  {
    Logged form(nullptr, "form", log);
    auto* panel = new Logged(&form, "panel", log);
    new Logged(panel, "button", log);
    new Logged(&form, "vpos", log);
    // Only direct children count: button belongs to panel, so form lists panel and vpos.
    EXPECT_EQ(form.Components().size(), 2u);
    EXPECT_EQ(panel->Owner(), &form);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"form", "vpos", "panel", "button"}));
}

TEST(Component, DestroyedEarlyItLeavesItsOwner) {
  std::vector<std::string> log;
  Logged form(nullptr, "form", log);
  auto* first = new Logged(&form, "first", log);
  auto* second = new Logged(&form, "second", log);
  // The dying component must unlink itself, or form would later delete it a second time.
  delete first;
  EXPECT_EQ(form.Components(), std::vector<TComponent*>{second});
}

TEST(Component, DesigningReachesOwnedComponents) {
  TComponent form(nullptr);
  auto* before = new TComponent(&form);
  form.SetDesigning(true);
  // Created while form is designing, so it takes the state from its owner rather than from the
  // SetDesigning call.
  auto* after = new TComponent(&form);
  EXPECT_TRUE(before->Designing());
  EXPECT_TRUE(after->Designing());
  form.SetDesigning(false);
  EXPECT_FALSE(after->Designing());
}

// A server component that counts its InitServerData calls and its Connects.
struct CountingServer : TOleServer {
  using TOleServer::TOleServer;
  void Connect() override {
    ++connects;
    server = GetServer();
  }
  void Disconnect() override { server.Reset(); }
  void InitServerData() override {
    ++inits;
    server_data = {"{11111111-2222-3333-4444-555555555555}"_guid, com::IID_IDispatch, com::GUID_NULL};
  }
  int inits = 0, connects = 0;
  com::ComPtr<com::IUnknown> server;
};

TEST(OleServer, StartsUnconnectedWithItsDefaults) {
  CountingServer server(nullptr);
  EXPECT_FALSE(server.AutoConnect());
  EXPECT_EQ(server.ConnectKind(), TConnectKind::ckRunningOrNew);
  EXPECT_EQ(server.RemoteMachineName(), "");
  EXPECT_EQ(server.inits, 0);
  EXPECT_EQ(server.connects, 0);
}

TEST(OleServer, ServerDataIsFilledOnceOnFirstUse) {
  CountingServer server(nullptr);
  EXPECT_EQ(server.ServerData().IntfIID, com::IID_IDispatch);
  // The second read must reuse the data filled by the first, which leaves inits at 1.
  EXPECT_EQ(server.ServerData().EventIID, com::GUID_NULL);
  EXPECT_EQ(server.inits, 1);
}

TEST(OleServer, AttachingToAnInterfaceObtainsNoServer) {
  CountingServer server(nullptr);
  server.ConnectKind(TConnectKind::ckAttachToInterface);
  server.AutoConnect(true);
  server.Loaded();
  // Loaded still calls Connect because AutoConnect is set; it is GetServer that returns nothing
  // for this connect kind.
  EXPECT_EQ(server.connects, 1);
  EXPECT_FALSE(server.server);
}

TEST(Palette, PagesKeepTheirClassesInOrderAndReplaceByName) {
  // The palette entry refers to these bytes, not to a copy, as the pointer comparison below
  // checks, so they have static storage.
  static const std::uint8_t first_bitmap[] = {1}, second_bitmap[] = {2};
  const auto create = [](TComponent* owner) { return new TComponent(owner); };
  RegisterComponents("Samples", {{"TFirst", create, first_bitmap}, {"TSecond", create, {}}});
  // Replacing keeps the position: TFirst stays at index 0 with the new bitmap, and the page still
  // has two classes.
  RegisterComponents("Samples", {{"TFirst", create, second_bitmap}});
  RegisterComponents("Other", {{"TThird", create, {}}});

  const std::vector<ComponentClass> samples = PaletteComponents("Samples");
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].name, "TFirst");
  EXPECT_EQ(samples[0].bitmap.data(), second_bitmap);
  EXPECT_EQ(samples[1].name, "TSecond");
  ASSERT_EQ(PaletteComponents("Other").size(), 1u);
  EXPECT_TRUE(PaletteComponents("samples").empty());  // page names are exact

  TComponent form(nullptr);
  EXPECT_EQ(samples[1].create(&form)->Owner(), &form);
}

}  // namespace
}  // namespace kavron::ole_server
