// Answers to the modal dialogs a step opens, given in order before the step:
// the real file dialog and message boxes, answered as a user would.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the modal dialogs that open while a step runs, in order: each
// answer gets the dialog and closes it.
class DialogScript : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;
    explicit DialogScript(QList<Answer> answers) : answers_(std::move(answers))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || answers_.isEmpty())
                return;
            last_ = modal;
            seen << modal->metaObject()->className();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                messages << box->text();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                proposed << dialog->selectedFiles().value(0);
            // Answered from the event loop, not from inside this timer: an
            // answer may open the next dialog, whose loop this timer must reach.
            QTimer::singleShot(0, modal, [modal, answer = answers_.takeFirst()] { answer(modal); });
        });
        timer_.start(20);
    }
    QStringList seen;
    QStringList messages;
    QStringList proposed;   // the file each file dialog offered first
    bool done() const { return answers_.isEmpty(); }

private:
    QList<Answer> answers_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

inline DialogScript::Answer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        // As a user does: go to the folder, type the name, press Save.
        dialog->setDirectory(QFileInfo(path).path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->accept();   // as its Save button does
    };
}
inline DialogScript::Answer cancel()
{
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    };
}
inline DialogScript::Answer confirm()
{
    return [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->accept();
    };
}

