// A set-up typed into a window's boxes as a user types it, the picture that
// Suma then draws, and an answer to the next modal dialog: shared by the
// tests of the set-up files and of the command line.
#pragma once

#include "setup/Setup.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <functional>

inline void typeSetup(TForm1& form, const setup::Setup& s)
{
    form.SpinEdit1->setText(QString::number(s.scale));
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        form.AmplitudeBox(k)->setText(QString::number(s.amplitude[k - setup::kFirstHarmonic]));
        form.PhaseBox(k)->setText(QString::number(s.phase[k - setup::kFirstHarmonic]));
    }
}

// What a window shows after the set-up is typed and Suma clicked.
inline QImage surfaceBySuma(const setup::Setup& s)
{
    TForm1 form;
    typeSetup(form, s);
    QTest::mouseClick(form.BtSuma, Qt::LeftButton);
    return form.Image1->Canvas().image().copy();
}

inline QStringList boxTexts(const TForm1& form)
{
    QStringList texts{form.SpinEdit1->text()};
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k)
        texts << form.AmplitudeBox(k)->text() << form.PhaseBox(k)->text();
    return texts;
}

// Calls act on the next modal dialog of type T once it runs its own event
// loop; a dialog nobody expected is rejected after a few seconds so that a
// test fails instead of hanging. Deleting the returned timer (while it
// lives) withdraws the answer.
template <class T>
QPointer<QTimer> whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* dialog = qobject_cast<T*>(modal)) {
            timer->deleteLater();
            timer->stop();
            act(dialog);
        } else if (++*ticks > 500) {
            timer->deleteLater();
            timer->stop();
            if (modal)
                QMetaObject::invokeMethod(modal, "reject");
        }
    });
    timer->start(10);
    return timer;
}

// Drags urls onto the window and, when it takes them, drops them there.
inline void dropOn(TForm1& form, const QList<QUrl>& urls, bool expectAccepted)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(200, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QCOMPARE(enter.isAccepted(), expectAccepted);
    if (!expectAccepted)
        return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QVERIFY(drop.isAccepted());
}
