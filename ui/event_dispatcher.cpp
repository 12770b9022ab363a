/*
 * Sets an environment variable that Qt reads when it creates its event dispatcher.
 */
#include "ui/event_dispatcher.h"

#include <QByteArray>
#include <QtGlobal>

namespace kavron::ui {

void UseQtEventDispatcher() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

}  // namespace kavron::ui
