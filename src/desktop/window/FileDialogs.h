// The standard file dialogs of the plot's menu and their error messages:
// opening asks for an existing file; saving asks for a name (an existing file is replaced only after the
// dialog's confirmation) and writes it whole, or says why it could not.
#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <functional>

class QWidget;

struct SaveRequest {
    QString title;
    QStandardPaths::StandardLocation folder;
    QString defaultName;   // e.g. "velmora.png"; its suffix is added to a name typed without one
    QString filter;        // e.g. "Imagen PNG (*.png)"
};

// Asks for an existing file to open; its path, or nothing when cancelled.
QString openWithDialog(QWidget* parent, const QString& title, QStandardPaths::StandardLocation folder,
                       const QString& filter);

// Asks for a file and writes bytes() to it. Returns whether a file was written.
bool saveWithDialog(QWidget* parent, const SaveRequest& request, const std::function<QByteArray()>& bytes);

// A message naming the file and the system's reason.
void reportFileError(QWidget* parent, const QString& action, const QString& path, const QString& reason);
