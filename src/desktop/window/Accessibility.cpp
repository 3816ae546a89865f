#include "Accessibility.h"

#include "SetupBoxes.h"
#include "Unit1.h"

#include "platform/AccessibleControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

#include <array>

namespace a11y {

namespace {

// The plot as a picture whose description is made when it is asked for, so
// a redraw costs no words.
class PlotInterface : public QAccessibleWidget {
public:
    explicit PlotInterface(TImage* plot) : QAccessibleWidget(plot, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* plot = static_cast<const TImage*>(widget());
        if (t == QAccessible::Description && plot->Describe)
            return plot->Describe(plot->Content());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* plotInterfaceFactory(const QString&, QObject* object)
{
    if (auto* plot = dynamic_cast<TImage*>(object))
        return new PlotInterface(plot);
    return nullptr;
}

// The Esc key is the panel's only while the panel is shown: at other times
// it goes to the focused control as before.
class PanelShownWatcher : public QObject {
public:
    PanelShownWatcher(QWidget* panel, QShortcut* escape) : QObject(panel), escape_(escape)
    {
        panel->installEventFilter(this);
        escape_->setEnabled(panel->isVisible());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            escape_->setEnabled(static_cast<QWidget*>(watched)->isVisible());
        return false;
    }

private:
    QShortcut* escape_;
};

QString ordinal(int k) { return QString::number(k) + u'\u00BA'; }

void nameBox(TSpinEdit* box, const QString& name)
{
    box->setAccessibleName(name);
    box->setAccessibleDescription(QStringLiteral("Entre %1 y %2, en pasos de %3")
                                      .arg(box->MinValue).arg(box->MaxValue).arg(box->Increment));
    box->upButton()->setAccessibleName(QStringLiteral("Aumentar"));
    box->downButton()->setAccessibleName(QStringLiteral("Disminuir"));
}

} // namespace

QString describePlot(const TForm1& f, unsigned content)
{
    // The boxes are read only for a sum.
    return QString::fromStdString(describe::plotDescription(content, (content & kSum) != 0 ? readSetup(f) : setup::Setup{}));
}

void setUp(TForm1& form)
{
    // Before any interface of the plot is made and cached.
    static const bool installed = (QAccessible::installFactory(&plotInterfaceFactory), true);
    (void)installed;

    form.Image1->setAccessibleName(QStringLiteral("Gr\u00E1fico"));
    form.Image1->Describe = [&form](unsigned content) { return describePlot(form, content); };

    nameBox(form.SpinEdit1, QStringLiteral("Escala, en %"));
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        nameBox(form.AmplitudeBox(k), QStringLiteral("Amplitud del %1 arm\u00F3nico, en %").arg(ordinal(k)));
        nameBox(form.PhaseBox(k), QStringLiteral("Fase del %1 arm\u00F3nico, en grados").arg(ordinal(k)));
    }

    // Each harmonic's label names both of its boxes, the scale's its box.
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        TLabel* row = std::array{form.LA2, form.LA3, form.LA4, form.LA5, form.LA6, form.LA7}[std::size_t(k - 2)];
        platform::labelControls(row, {form.AmplitudeBox(k), form.PhaseBox(k)});
    }
    platform::labelControls(form.LbEsc, {form.SpinEdit1});
    // The eleven numbers beside the plot read as one axis, top to foot.
    platform::groupControls({form.Lb1p, form.Lb8p, form.Lb6p, form.Lb4p, form.Lb2p, form.Lb0, form.Lb2n,
                             form.Lb4n, form.Lb6n, form.Lb8n, form.Lb1n},
                            QStringLiteral("Eje vertical, de \u22121 a 1"));

    form.Memo1->setAccessibleName(QStringLiteral("Texto de informaci\u00F3n"));
    form.Memo1->setAccessibleDescription(QStringLiteral("Se cierra con un clic dentro del texto o con Esc."));
    // Buttons and labels are named by their captions, the mnemonic's "&" left out.

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    QObject::connect(help, &QShortcut::activated, &form, [&form] { form.BtInfoClick(form.BtInfo); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    QObject::connect(close, &QShortcut::activated, &form, [&form] { form.Memo1Click(form.Memo1); });
    new PanelShownWatcher(form.Memo1, close);
}

} // namespace a11y
