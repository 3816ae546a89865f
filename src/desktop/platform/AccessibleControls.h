// What screen readers are told about the stand-in controls beyond their
// names: a spin box is a spin button with a value, a label can name several
// controls, and loose controls can be read as one named group. It knows
// nothing of what the controls mean; the window says which label names what.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform {

// Installs the interfaces for spin boxes, labels and groups. Each control
// calls it when made, so that no interface of Qt's own is cached first.
void installAccessibleControls();

// label names each of controls: they are labelled by it, it labels them.
void labelControls(QWidget* label, const QList<QWidget*>& controls);

// The members, children of one container, are read as one group named
// name, in the place of the first of them, instead of as loose controls.
void groupControls(const QList<QWidget*>& members, const QString& name);

} // namespace platform
