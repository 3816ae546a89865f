/*
 * Builds the plot's context menu and connects its items to the form, the clipboard and the file
 * dialogs. Items are made by addItem, which also lists them with the window; that list serves the
 * shortcuts while the menu is closed and ShortcutsInMenu while it is open. What is copied or saved
 * is read from the boxes or the canvas when the item is triggered, not when the menu is built.
 * passShortcutsThrough walks the finished menu, so it has to run after the submenus are added.
 */
#include "PlotMenu.h"

#include "FileDialogs.h"
#include "SetupBoxes.h"
#include "SetupFileActions.h"
#include "SoundItem.h"
#include "Unit1.h"

#include "export/Csv.h"
#include "platform/Zoom.h"
#include "export/Formula.h"
#include "export/Png.h"
#include "export/PrintPdf.h"
#include "export/SpreadsheetCsv.h"
#include "setup/Examples.h"
#include "setup/SetupFile.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace {

// A menu item whose shortcut works with the menu closed too: the action
// belongs to the window as well.
QAction* addItem(TForm1& form, QMenu* menu, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    form.addAction(a);
    return a;
}

void addExamples(TForm1& form, QMenu* menu)
{
    QMenu* sub = menu->addMenu(QStringLiteral("Ejemplos"));
    sub->setAccessibleName(QStringLiteral("Ejemplos"));
    // Paired with setup::examples() by position, so a further example needs its key added here:
    // the first takes Ctrl+1, a fourth Ctrl+0.
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_0};
    for (std::size_t i = 0; i < setup::examples().size(); ++i) {
        const setup::Example& e = setup::examples()[i];
        QAction* a = addItem(form, sub, QString::fromUtf8(e.caption), QKeySequence(Qt::CTRL | keys[i]));
        QObject::connect(a, &QAction::triggered, &form, [&form, s = e.setup] { applySetup(form, s); });
    }
}

void addCopies(TForm1& form, QMenu* menu)
{
    QAction* picture = addItem(form, menu, QStringLiteral("Copiar gr\u00E1fico"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QObject::connect(picture, &QAction::triggered, &form, [&form] {
        // A copy: setting its ratio detaches it and leaves the canvas's image as it was. At ratio
        // 1 the picture counts in its own pixels; 800 x 600 pixels at ratio 2 would pass for 400 x
        // 300.
        QImage surface = form.Image1->Canvas().image();
        surface.setDevicePixelRatio(1.0);
        QGuiApplication::clipboard()->setImage(surface);
    });
    QAction* formula = addItem(form, menu, QStringLiteral("Copiar f\u00F3rmula"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QObject::connect(formula, &QAction::triggered, &form, [&form] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(exporting::formulaOf(readSetup(form))));
    });
}

// An item that saves through the dialog; the dialog's title is the caption
// without its ellipsis.
void addSaveItem(TForm1& form, QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                 QStandardPaths::StandardLocation folder, const QString& defaultName, const QList<SaveType>& types)
{
    QAction* a = addItem(form, menu, caption, shortcut);
    // chopped(1) takes off one character, which suits the single ellipsis character but would
    // leave two of three typed dots. The request is held by value, since the arguments are gone
    // when the item is triggered.
    QObject::connect(a, &QAction::triggered, &form, [&form, request = SaveRequest{caption.chopped(1), folder, defaultName, types}] {
        saveWithDialog(&form, request);
    });
}

void addExports(TForm1& form, QMenu* menu)
{
    // The picture is what the canvas holds; the data below come from the boxes, whether or not
    // their sum has been drawn.
    addSaveItem(form, menu, QStringLiteral("Exportar gr\u00E1fico\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E),
                QStandardPaths::PicturesLocation, QStringLiteral("velmora.png"),
                {{QStringLiteral("Imagen PNG (*.png)"), [&form] { return exporting::pngOf(form.Image1->Canvas().image()); }}});
    // Both types end in .csv, so the filter's text alone tells saveWithDialog which bytes to
    // write; the two texts must stay different.
    addSaveItem(form, menu, QStringLiteral("Exportar datos\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                QStandardPaths::DocumentsLocation, QStringLiteral("velmora.csv"),
                {{QStringLiteral("Datos CSV (*.csv)"), [&form] { return QByteArray::fromStdString(exporting::csvOf(readSetup(form))); }},
                 {QStringLiteral("CSV para hoja de c\u00E1lculo (*.csv)"), [&form] {
                      return QByteArray::fromStdString(exporting::spreadsheetCsvOf(readSetup(form)));
                  }}});
}

void addPrint(TForm1& form, QMenu* menu)
{
    // The date is read as the bytes are made, so a window left open past midnight passes the new
    // day.
    addSaveItem(form, menu, QStringLiteral("Exportar para imprimir\u2026"), QKeySequence(Qt::CTRL | Qt::Key_P),
                QStandardPaths::DocumentsLocation, QStringLiteral("velmora.pdf"),
                {{QStringLiteral("Documento PDF (*.pdf)"),
                  [&form] { return exporting::printPdfOf(readSetup(form), QDate::currentDate()); }}});
}

void addSetupFiles(TForm1& form, QMenu* menu)
{
    const QString filter = QStringLiteral("Ajustes de VELMORA (*.velmora)");
    QAction* open = addItem(form, menu, QStringLiteral("Abrir ajustes\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QObject::connect(open, &QAction::triggered, &form, [&form, filter] {
        const QString path = openWithDialog(&form, QStringLiteral("Abrir ajustes"), QStandardPaths::DocumentsLocation, filter);
        if (!path.isEmpty())
            openSetupFile(form, path);
    });
    addSaveItem(form, menu, QStringLiteral("Guardar ajustes\u2026"), QKeySequence(Qt::CTRL | Qt::Key_S),
                QStandardPaths::DocumentsLocation, QStringLiteral("ajustes.velmora"),
                {{filter, [&form] { return QByteArray::fromStdString(setup::fileOf(readSetup(form))); }}});
}

// While the menu is open its keys go to the menu alone, where the window's
// shortcuts do not act: an item's shortcut pressed then closes the menu and
// acts, as it would with the menu closed.
class ShortcutsInMenu : public QObject {
public:
    ShortcutsInMenu(TForm1& form, QMenu* menu) : QObject(menu), form_(form)
    {
        // The item acts once the menu has gone: it may open a modal dialog.
        acting_.setSingleShot(true);
        // Even zero waits for the event loop, so eventFilter has returned before the item acts.
        acting_.setInterval(0);
        connect(&acting_, &QTimer::timeout, this, [this] {
            if (pending_)
                pending_->trigger();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // One key with its modifiers, compared exactly with each of an action's shortcuts: Ctrl+=
        // finds Ampliar through the second of its two. A key that matches no enabled action goes
        // on to the menu.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : form_.actions()) {
            if (!action->isEnabled() || !action->shortcuts().contains(pressed))
                continue;
            // The innermost popup closes first and then those under it, so a key pressed in
            // Ejemplos takes down the submenu and the menu.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            pending_ = action;
            acting_.start();
            return true;
        }
        return false;
    }

private:
    TForm1& form_;
    QPointer<QAction> pending_;
    QTimer acting_;
};

// An open submenu receives the keys itself, so each level gets its own filter. The filter searches
// the window's actions, not its menu's, so a key pressed in one submenu also reaches the items
// outside it.
void passShortcutsThrough(TForm1& form, QMenu* menu)
{
    menu->installEventFilter(new ShortcutsInMenu(form, menu));
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            passShortcutsThrough(form, sub);
}

// The zoom: larger and smaller by the steps, back to the stored size, and
// the whole screen. Ctrl+0 is an example's, so the original size is
// Ctrl+Shift+0; Ctrl+= is Ctrl++ without Shift on keyboards where + needs it.
void addZoomItems(TForm1& form, QMenu* menu)
{
    QAction* larger = addItem(form, menu, QStringLiteral("Ampliar"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Replaces the shortcut that addItem set, so Ctrl++ has to be named again; the menu shows the
    // first.
    larger->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // A zoom between steps, such as 1.03, goes to 1.1 here and to 1.0 under Reducir; at 4.0 it
    // stays.
    QObject::connect(larger, &QAction::triggered, &form, [&form] { form.SetZoom(zoom::stepped(form.Zoom(), +1)); });
    QAction* smaller = addItem(form, menu, QStringLiteral("Reducir"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QObject::connect(smaller, &QAction::triggered, &form, [&form] { form.SetZoom(zoom::stepped(form.Zoom(), -1)); });
    QAction* original = addItem(form, menu, QStringLiteral("Tama\u00F1o original"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0));
    QObject::connect(original, &QAction::triggered, &form, [&form] { form.SetZoom(1.0); });
    QAction* full = addItem(form, menu, QStringLiteral("Pantalla completa"), QKeySequence(Qt::Key_F11));
    full->setCheckable(true);
    QObject::connect(full, &QAction::triggered, &form, [&form] { form.ToggleFullScreen(); });
    // Full screen can change without this item, so the tick is taken from the window each time the
    // menu opens. setChecked does not emit triggered, so it does not toggle the screen again.
    QObject::connect(menu, &QMenu::aboutToShow, full, [&form, full] { full->setChecked(form.isFullScreen()); });
}

} // namespace

// To be run once, when Image1 exists: a second run would add another menu with the same shortcuts,
// which Qt then treats as ambiguous.
void installPlotMenu(TForm1& form)
{
    auto* menu = new QMenu(&form);
    menu->setObjectName(QStringLiteral("PlotMenu"));
    menu->setTitle(QStringLiteral("Gr\u00E1fico"));
    menu->setAccessibleName(QStringLiteral("Men\u00FA del gr\u00E1fico"));
    wireSoundItem(form, addItem(form, menu, QStringLiteral("Escuchar la suma"), QKeySequence(Qt::CTRL | Qt::Key_R)));
    menu->addSeparator();
    addExamples(form, menu);
    menu->addSeparator();
    addCopies(form, menu);
    menu->addSeparator();
    addExports(form, menu);
    menu->addSeparator();
    addPrint(form, menu);
    menu->addSeparator();
    addSetupFiles(form, menu);
    menu->addSeparator();
    addZoomItems(form, menu);
    installSetupFileDrop(form);
    passShortcutsThrough(form, menu);

    TImage* plot = form.Image1;
    plot->setToolTip(QStringLiteral("Clic derecho o F10: men\u00FA del gr\u00E1fico, con escuchar la suma, "
                                    "ejemplos, copiar el gr\u00E1fico o la f\u00F3rmula, exportar el gr\u00E1fico, "
                                    "los datos o una hoja para imprimir, y abrir o guardar ajustes"));
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the plot's coordinates, while popup wants the screen's.
    QObject::connect(plot, &QWidget::customContextMenuRequested, menu,
                     [menu, plot](const QPoint& at) { menu->popup(plot->mapToGlobal(at)); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &form);
    QObject::connect(f10, &QShortcut::activated, menu,
                     [menu, plot] { menu->popup(plot->mapToGlobal(QPoint(0, 0))); });
}
