// The standard file dialogs of the plot's menu and their error messages:
// opening asks for an existing file; saving asks for a name (an existing file is replaced only after the
// dialog's confirmation) and writes it whole, or says why it could not. Every dialog starts in the folder
// the last one was left in, across runs, and is Qt's own, whose words are Spanish whatever the desktop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStandardPaths>
#include <QString>

#include <functional>

class QWidget;

// One kind of file a save dialog offers: its filter and its bytes.
struct SaveType {
    QString filter;   // e.g. "Imagen PNG (*.png)"
    std::function<QByteArray()> bytes;
};

struct SaveRequest {
    QString title;
    QStandardPaths::StandardLocation folder;   // where the first dialog ever starts
    QString defaultName;   // e.g. "velmora.png"; its suffix is added to a name typed without one
    QList<SaveType> types;   // the first is offered first
};

// Asks for an existing file to open; its path, or nothing when cancelled.
QString openWithDialog(QWidget* parent, const QString& title, QStandardPaths::StandardLocation folder,
                       const QString& filter);

// Asks for a file and a type and writes that type's bytes to it. Returns whether a file was written.
bool saveWithDialog(QWidget* parent, const SaveRequest& request);

// A message naming the file and the reason.
void reportFileError(QWidget* parent, const QString& action, const QString& path, const QString& reason);
