// What every control of a form shares: the object type handed to event
// handlers, and the event types themselves.
#pragma once

#include <QObject>

#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
