// A seeded random user at the real window: clicks on every control and on
// the plot, arrows clicked and held, typed and pasted text of any kind and
// length, Tab and Shift+Tab, the panel shown and hidden, the window closed
// and opened again. After every burst of actions the window must still be
// consistent:
//   - after the erase button the surface is the one at start-up;
//   - after the last change of a box (or the sum button) the surface is what
//     a fresh window draws for the values the boxes now read;
//   - every box's text reads by the reading rule, and a box without the
//     focus reads within its range (leaving a box clamps it);
//   - a click on the plot or a label leaves the focus where it was.
// The seed is printed at the start and in every failure; a seed that failed
// once stays in the table below as a fixed case.
//
// VELMORA_MONKEY_SEED adds a run with that seed; VELMORA_MONKEY_ACTIONS sets
// the number of actions of each run (the sanitizer build runs fewer).
#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <limits>
#include <random>

namespace {

// The reading rule, written out apart from the program's: leading spaces,
// one optional sign, at least one digit and nothing but digits, within 32
// bits; anything else reads as the fallback.
std::int32_t ruleRead(const QString& text, std::int32_t fallback)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return fallback;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return fallback;
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > std::int64_t(1) << 31)
            return fallback;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return std::int32_t(v);
}

std::vector<TSpinEdit*> boxesOf(const TForm1& f)
{
    return {f.SpinEdit1, f.SpEd2A, f.SpEd3A, f.SpEd4A, f.SpEd5A, f.SpEd6A, f.SpEd7A,
            f.SpEd2F,    f.SpEd3F, f.SpEd4F, f.SpEd5F, f.SpEd6F, f.SpEd7F};
}

// What was drawn last, as the window's own signals tell it.
enum class Drawn { Start, Erase, Sum, Curves };

class Monkey {
public:
    Monkey(std::uint64_t seed, TForm1& form) : seed_(seed), rng_(seed), form_(form)
    {
        startup_ = form.Image1->Canvas().image().copy();
        for (TSpinEdit* box : boxesOf(form))
            QObject::connect(box, &QLineEdit::textChanged, box, [this] { drawn_ = Drawn::Sum; });
        // These run after the buttons' own handlers, which were bound first.
        QObject::connect(form.BtSuma, &QPushButton::clicked, form.BtSuma, [this] { drawn_ = Drawn::Sum; });
        QObject::connect(form.BtDibu, &QPushButton::clicked, form.BtDibu, [this] { drawn_ = Drawn::Curves; });
        QObject::connect(form.BtDibu2, &QPushButton::clicked, form.BtDibu2, [this] { drawn_ = Drawn::Curves; });
        QObject::connect(form.BtBorra, &QPushButton::clicked, form.BtBorra, [this] {
            drawn_ = Drawn::Erase;
            ++eraseChecks_;
            if (form_.Image1->Canvas().image() != startup_)
                fail(QStringLiteral("the erased surface differs from the one at start-up"));
        });
    }

    // Runs the actions in bursts, checking after each; returns the first
    // problem found, or an empty string.
    QString run(int actions)
    {
        while (done_ < actions && problem_.isEmpty()) {
            const int burst = int(pick(40)) + 1;
            for (int i = 0; i < burst && done_ < actions && problem_.isEmpty(); ++i) {
                act();
                ++done_;
            }
            if (problem_.isEmpty())
                checkInvariants();
            ++bursts_;
        }
        return problem_;
    }

    int done() const { return done_; }
    int reopened() const { return reopened_; }
    int bursts() const { return bursts_; }
    int sumChecks() const { return sumChecks_; }
    int eraseChecks() const { return eraseChecks_; }

private:
    std::uint64_t pick(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < std::uint64_t(percent); }

    void note(const QString& action)
    {
        recent_.push_back(QString::number(done_) + u' ' + action);
        if (recent_.size() > 12)
            recent_.pop_front();
    }

    void fail(const QString& what)
    {
        if (!problem_.isEmpty())
            return;
        problem_ = QStringLiteral("seed %1, action %2: %3\nlast actions:\n  %4")
                       .arg(seed_)
                       .arg(done_)
                       .arg(what, QStringList(recent_.begin(), recent_.end()).join(u"\n  "));
    }

    QWidget* focusTarget() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : &form_;
    }

    QString randomText(int length)
    {
        // Weighted towards what a box can read, with the rest of the world mixed in.
        static const QString pools[] = {
            QStringLiteral("0123456789"), QStringLiteral("0123456789"), QStringLiteral("+-"),
            QStringLiteral(" "),          QStringLiteral(".,"),         QStringLiteral("abcxyzSse$"),
            QStringLiteral("\u00f1\u00e1\u00ba\u20ac\u4e2d\u0661\uff15\u00a0\u0301"),
        };
        QString s;
        while (s.size() < length) {
            if (chance(2)) {
                s += QStringLiteral("\U0001F600");   // a surrogate pair
                continue;
            }
            const QString& pool = pools[pick(std::size(pools))];
            s += pool[qsizetype(pick(std::uint64_t(pool.size())))];
        }
        return s;
    }

    void typeText(const QString& text)
    {
        // One key event a character, as a keyboard sends them.
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString c(text[i]);
            if (text[i].isHighSurrogate() && i + 1 < text.size())
                c += text[++i];
            QWidget* w = focusTarget();
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, c, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, focusTarget(), Qt::Key_unknown, c, Qt::NoModifier);
        }
    }

    // A left click at a point of the client, delivered to whatever control
    // lies there, as the window system would.
    void clickAt(QPoint inClient, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* client = form_.Client();
        QWidget* target = client->childAt(inClient);
        if (!target)
            target = client;
        const QPoint local = target->mapFrom(client, inClient);
        QWidget* const focusBefore = QApplication::focusWidget();
        const bool passive = target == form_.Image1 || dynamic_cast<TLabel*>(target);
        note(QStringLiteral("click %1 at %2,%3 on %4")
                 .arg(button == Qt::LeftButton ? "left" : "other")
                 .arg(inClient.x())
                 .arg(inClient.y())
                 .arg(target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                                     : target->objectName()));
        QTest::mouseClick(target, button, Qt::NoModifier, local);
        if (passive && form_.isVisible() && QApplication::focusWidget() != focusBefore)
            fail(QStringLiteral("a click on the plot or a label moved the focus"));
    }

    QWidget* randomControl()
    {
        const QList<QWidget*> controls = form_.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return controls[qsizetype(pick(std::uint64_t(controls.size())))];
    }

    QPoint randomPointIn(const QRect& r)
    {
        return {r.x() + int(pick(std::uint64_t(std::max(r.width(), 1)))),
                r.y() + int(pick(std::uint64_t(std::max(r.height(), 1))))};
    }

    TSpinEdit* randomBox()
    {
        const auto boxes = boxesOf(form_);
        return boxes[pick(boxes.size())];
    }

    void act()
    {
        if (!form_.isVisible()) {
            // The close button or its letter closed the window: open it again.
            form_.show();
            form_.activateWindow();
            if (!QTest::qWaitForWindowActive(&form_))
                fail(QStringLiteral("the window did not come back"));
            ++reopened_;
            note(QStringLiteral("reopen"));
            return;
        }
        const std::uint64_t roll = pick(1000);
        if (roll < 250) {
            QWidget* c = randomControl();
            if (c->isVisible())
                clickAt(randomPointIn(c->geometry()), chance(95) ? Qt::LeftButton : Qt::RightButton);
        } else if (roll < 330) {
            clickAt(randomPointIn(form_.Client()->rect()));
        } else if (roll < 480) {
            TSpinEdit* box = randomBox();
            QToolButton* arrow = chance(50) ? box->upButton() : box->downButton();
            note(QStringLiteral("arrow %1 %2").arg(box->objectName(), arrow == box->upButton() ? "up" : "down"));
            QTest::mouseClick(arrow, Qt::LeftButton);
        } else if (roll < 481) {
            holdArrow();
        } else if (roll < 630) {
            const QString text = randomText(int(pick(6)) + 1);
            note(QStringLiteral("type \"%1\"").arg(text));
            typeText(text);
        } else if (roll < 760) {
            pressKey();
        } else if (roll < 830) {
            const bool back = chance(40);
            note(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
            QTest::keyClick(focusTarget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (roll < 900) {
            const int length = chance(10) ? int(pick(40000)) + 1000 : int(pick(12));
            const QString text = randomText(length);
            note(QStringLiteral("paste %1 characters").arg(text.size()));
            QApplication::clipboard()->setText(text);
            QTest::keyClick(focusTarget(), Qt::Key_V, Qt::ControlModifier);
        } else if (roll < 950) {
            const QString text = QString::number(std::int64_t(pick(400)) - 200);
            note(QStringLiteral("select all, type %1").arg(text));
            QTest::keyClick(focusTarget(), Qt::Key_A, Qt::ControlModifier);
            typeText(text);
        } else if (roll < 975) {
            note(QStringLiteral("panel button"));
            QTest::mouseClick(form_.BtInfo, Qt::LeftButton);
        } else if (form_.Memo1->isVisible()) {
            const QRect inside = form_.Memo1->viewport()->rect();
            note(QStringLiteral("click in the panel"));
            QTest::mouseClick(form_.Memo1->viewport(), Qt::LeftButton, Qt::NoModifier, randomPointIn(inside));
        }
    }

    void pressKey()
    {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const Key keys[] = {
            {Qt::Key_Up, Qt::NoModifier, "Up"},           {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},       {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},       {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Delete, Qt::NoModifier, "Delete"},   {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},    {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_Escape, Qt::NoModifier, "Esc"},      {Qt::Key_F1, Qt::NoModifier, "F1"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},   {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},   {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        };
        const Key& k = keys[pick(std::size(keys))];
        note(QString::fromLatin1(k.name));
        QTest::keyClick(focusTarget(), k.key, k.modifiers);
    }

    void holdArrow()
    {
        // Held past the repeat delay now and then; released on the arrow or off it.
        TSpinEdit* box = randomBox();
        QToolButton* arrow = chance(50) ? box->upButton() : box->downButton();
        const int ms = int(pick(700));
        const bool offArrow = chance(25);
        note(QStringLiteral("hold %1 %2 for %3 ms%4")
                 .arg(box->objectName(), arrow == box->upButton() ? "up" : "down")
                 .arg(ms)
                 .arg(offArrow ? ", released off it" : ""));
        QTest::mousePress(arrow, Qt::LeftButton);
        QTest::qWait(ms);
        QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier,
                            offArrow ? QPoint(arrow->width() + 20, -20) : arrow->rect().center());
    }

    void checkInvariants()
    {
        const TCanvas& canvas = form_.Image1->Canvas();
        if (canvas.width() != 973 || canvas.height() != 600)
            return fail(QStringLiteral("the surface is %1 x %2").arg(canvas.width()).arg(canvas.height()));

        QWidget* focus = QApplication::focusWidget();
        for (TSpinEdit* box : boxesOf(form_)) {
            const std::int32_t v = box->Value();
            if (v != ruleRead(box->text(), box->MinValue))
                return fail(QStringLiteral("%1 reads %2 from \"%3\"").arg(box->objectName()).arg(v).arg(box->text().left(80)));
            if (box != focus && form_.isActiveWindow() && (v < box->MinValue || v > box->MaxValue))
                return fail(QStringLiteral("%1 reads %2 without the focus").arg(box->objectName()).arg(v));
        }

        if (drawn_ == Drawn::Erase && canvas.image() != startup_)
            return fail(QStringLiteral("the surface after erasing differs from the one at start-up"));
        if (drawn_ == Drawn::Sum) {
            // A fresh window given only the values the boxes read draws the same.
            TForm1& ref = reference();
            const auto mine = boxesOf(form_), theirs = boxesOf(ref);
            for (std::size_t i = 0; i < mine.size(); ++i) {
                const QSignalBlocker quiet(theirs[i]);
                theirs[i]->setText(QString::number(mine[i]->Value()));
            }
            ref.BtSuma->click();
            ++sumChecks_;
            if (ref.Image1->Canvas().image() != canvas.image())
                return fail(QStringLiteral("the surface differs from a fresh sum of what the boxes read"));
        }
    }

    TForm1& reference()
    {
        if (!reference_)
            reference_ = std::make_unique<TForm1>();
        return *reference_;
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    TForm1& form_;
    std::unique_ptr<TForm1> reference_;
    QImage startup_;
    Drawn drawn_ = Drawn::Start;
    QString problem_;
    std::deque<QString> recent_;
    int done_ = 0;
    int reopened_ = 0;
    int bursts_ = 0;
    int sumChecks_ = 0;
    int eraseChecks_ = 0;
};

int actionCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VELMORA_MONKEY_ACTIONS", &ok);
    return ok && n > 0 ? n : 20000;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void run_data();
    void run();
};

void TestMonkey::initTestCase()
{
    // Clicks on the plot, the labels and the client are not taken by them,
    // which is as it should be; Qt Test would warn about each one.
    static const QtMessageHandler forward = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && message.endsWith(QLatin1String("not accepted by receiving widget")))
                return;
            forward(type, context, message);
        });
    // The close button only hides the window here; the monkey opens it again.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMonkey::run_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::newRow("seed 20260613") << quint64(20260613);
    bool fromEnvironment = false;
    const quint64 seed = qEnvironmentVariable("VELMORA_MONKEY_SEED").toULongLong(&fromEnvironment);
    if (fromEnvironment)
        QTest::newRow("seed from VELMORA_MONKEY_SEED") << seed;
}

void TestMonkey::run()
{
    QFETCH(quint64, seed);
    const int actions = actionCount();
    qInfo("monkey seed %llu, %d actions", static_cast<unsigned long long>(seed), actions);

    TForm1 form;
    Monkey monkey(seed, form);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    const QString problem = monkey.run(actions);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(monkey.done(), actions);
    qInfo("monkey seed %llu: %d actions in %d bursts; %d surfaces checked against a fresh sum, %d erasures "
          "against start-up; window reopened %d times",
          static_cast<unsigned long long>(seed), monkey.done(), monkey.bursts(), monkey.sumChecks(),
          monkey.eraseChecks(), monkey.reopened());
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
