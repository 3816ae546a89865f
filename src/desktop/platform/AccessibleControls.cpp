/*
 * Describes labels, groups and spin boxes to assistive technologies. labelControls and
 * groupControls hang small QObject helpers on the widgets, and the accessibility objects look for
 * them among the children at each query, so nothing has to be kept in step by hand.
 * controlInterfaceFactory picks the accessibility object by the type of what is asked about; it is
 * consulted only once installAccessibleControls has registered it. Groups exist only in this tree:
 * the container lists a group where its first member stood, and the group lists the members.
 */
#include "AccessibleControls.h"

#include "window/SpinText.h"
#include "TLabel.h"
#include "TSpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>

namespace platform {

namespace {

// Who labels a control and whom a label names, kept by the controls
// themselves so that it dies with them.
class LabelledBy : public QObject {
public:
    // The control is the parent and deletes this object. The label may die earlier; the pointer
    // then reads null and addRelations skips it.
    LabelledBy(QWidget* control, QWidget* label) : QObject(control), label(label) {}
    QPointer<QWidget> label;
};

// The label's end of the relation. Building it also gives each control its LabelledBy, so one
// object made sets up both directions.
class LabelFor : public QObject {
public:
    LabelFor(QWidget* label, const QList<QWidget*>& named) : QObject(label)
    {
        for (QWidget* c : named) {
            controls << c;
            new LabelledBy(c, label);
        }
    }
    QList<QPointer<QWidget>> controls;
};

// A group of controls for screen readers only: no widget of its own, a child
// of the members' container.
class ControlGroup : public QObject {
public:
    // The container must be the members' own parent, since groupOf looks there. Members are
    // watched, not owned: one destroyed later leaves a null entry, which GroupInterface passes
    // over.
    ControlGroup(QWidget* container, const QList<QWidget*>& members, const QString& name)
        : QObject(container), name(name)
    {
        for (QWidget* w : members)
            this->members << w;
    }
    QList<QPointer<QWidget>> members;
    QString name;
};

// The helpers among an object's children. They have no meta-object of their
// own, which findChildren would need to tell them apart.
template <class Helper>
QList<Helper*> helpersOf(const QObject* o)
{
    QList<Helper*> out;
    // Direct children are enough, as each helper is made a child of the very object it describes.
    for (QObject* c : o->children())
        if (auto* h = dynamic_cast<Helper*>(c))
            out << h;
    return out;
}

// Null for a widget with no parent or in no group. If a widget were put in two groups, the first
// one found would count.
ControlGroup* groupOf(const QWidget* w)
{
    if (!w->parentWidget())
        return nullptr;
    for (ControlGroup* g : helpersOf<ControlGroup>(w->parentWidget()))
        if (g->members.contains(w))
            return g;
    return nullptr;
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Each pair holds the other object and what that object is to w: a control's label goes out as
// Label, a label's controls as Labelled. match is a set of flags, so one call may add both kinds.
void addRelations(Relations& out, const QWidget* w, QAccessible::Relation match)
{
    if (match & QAccessible::Label) {
        for (LabelledBy* l : helpersOf<LabelledBy>(w))
            if (l->label)
                out << qMakePair(QAccessible::queryAccessibleInterface(l->label), QAccessible::Label);
    }
    if (match & QAccessible::Labelled) {
        for (LabelFor* f : helpersOf<LabelFor>(w))
            for (const QPointer<QWidget>& c : f->controls)
                if (c)
                    out << qMakePair(QAccessible::queryAccessibleInterface(c), QAccessible::Labelled);
    }
}

// A label: static text named by its caption, which may name controls and
// stand in a group.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        // The caption is only the fallback; a name the base class finds, such as one set with
        // setAccessibleName, wins.
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<const TLabel*>(widget())->text();
        return own;
    }

    QAccessibleInterface* parent() const override
    {
        // Matches the container's list, which shows the group and not the label, so that a walk up
        // the tree meets the walk down.
        if (ControlGroup* g = groupOf(widget()))
            return QAccessible::queryAccessibleInterface(g);
        return QAccessibleWidget::parent();
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations r = QAccessibleWidget::relations(match);
        addRelations(r, widget(), match);
        return r;
    }
};

// The container of a group: the group stands among its children in the
// place of its first member, and the members are not its children.
class ContainerInterface : public QAccessibleWidget {
public:
    explicit ContainerInterface(QWidget* w) : QAccessibleWidget(w) {}

    // The count, the child and the index all come from the same filtered list, so they agree with
    // one another.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> c = children();
        return index >= 0 && index < c.size() ? c[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The cast only suits the list's element type. A grouped member is not in the list and
        // gives -1.
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> children() const
    {
        QList<QAccessibleInterface*> out;
        // The base class is named outright: the plain names would reach the overrides above, which
        // call children() again without end.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            auto* w = c ? qobject_cast<QWidget*>(c->object()) : nullptr;
            ControlGroup* g = w ? groupOf(w) : nullptr;
            // With a label, two grouped spin boxes and a button as children the list becomes
            // label, group, button: the first box brings in the group and the second is left out.
            // Children that are no widgets pass unchanged.
            if (!g) {
                out << c;
            } else if (g->members.constFirst() == w) {
                out << QAccessible::queryAccessibleInterface(g);
            }
        }
        return out;
    }
};

// With no widget behind the group, its role, name, state and rectangle are all supplied here, the
// last two from the members still alive.
class GroupInterface : public QAccessibleObject {
public:
    explicit GroupInterface(ControlGroup* g) : QAccessibleObject(g) {}

    ControlGroup* group() const { return static_cast<ControlGroup*>(object()); }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(group()->parent());
    }
    int childCount() const override { return int(members().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> m = members();
        return index >= 0 && index < m.size() ? QAccessible::queryAccessibleInterface(m[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An object that is no widget casts to null, which members() never holds, so the answer is
        // -1.
        return int(members().indexOf(qobject_cast<QWidget*>(child->object())));
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? group()->name : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QList<QWidget*> m = members();
        // One visible member makes the group visible. With no members left none_of is true, and
        // the group is invisible.
        s.invisible = std::none_of(m.begin(), m.end(), [](QWidget* w) { return w->isVisible(); });
        return s;
    }
    QRect rect() const override
    {
        QRect r;
        // Joined in screen coordinates, starting from a null rectangle that adds nothing: 50 by 20
        // at (10, 10) and 50 by 20 at (10, 40) give 50 by 50 at (10, 10).
        for (QWidget* w : members())
            r |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        return r;
    }

private:
    // Indexes count living members only, so they shift down when an earlier member is destroyed.
    QList<QWidget*> members() const
    {
        QList<QWidget*> out;
        for (const QPointer<QWidget>& w : group()->members)
            if (w)
                out << w;
        return out;
    }
};

// A spin box is a spin button: its value as the reading rule gives it, its
// range and its step, and its text, which can be edited.
class SpinInterface : public QAccessibleWidget,
                      public QAccessibleValueInterface,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
public:
    explicit SpinInterface(TSpinEdit* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    TSpinEdit* box() const { return static_cast<TSpinEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Each base lies at its own place within the object, and a void pointer carries no type to
        // correct that later, so the cast must name the very base that was asked for.
        switch (t) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(t);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        // The text as it stands in the field, which while typing may differ from the number
        // currentValue() reports.
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations r = QAccessibleWidget::relations(match);
        addRelations(r, widget(), match);
        return r;
    }

    // The value.
    QVariant currentValue() const override { return box()->Value(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Read as 64 bits so that a number too big for 32 reaches clampValue whole, together with
        // the box's limits. A variant that holds no number counts as 0.
        box()->SetValue(spin::clampValue(value.toLongLong(), box()->MinValue, box()->MaxValue));
    }
    QVariant maximumValue() const override { return box()->MaxValue; }
    QVariant minimumValue() const override { return box()->MinValue; }
    QVariant minimumStepSize() const override { return box()->Increment; }

    // The text, as the edit field holds it.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The field has one selection at most, so only index 0 can name it; other indexes get the
        // empty range 0 to 0.
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = int(box()->selectionStart());
            *endOffset = int(box()->selectionEnd());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // Replaces the present selection, as there cannot be a second.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The field wants a start and a length: offsets 2 to 5 become start 2, length 3.
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return int(box()->cursorPosition()); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is left out: 1 to 3 of "250" is "50".
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Where the text starts, as the field lays it out unscrolled: a line
        // edit keeps 2 pixels between its margins and the text.
        const QString t = box()->text();
        const QFontMetrics m = box()->fontMetrics();
        const QRect inner = box()->contentsRect().marginsRemoved(box()->textMargins());
        // For offset 2 in "120" this is the left edge plus the width of "12".
        const int x = inner.x() + 2 + m.horizontalAdvance(t.left(offset));
        // The offset just after the last character is a valid place for the cursor and gets a
        // rectangle of no width.
        const int w = offset < t.size() ? m.horizontalAdvance(t.at(offset)) : 0;
        return QRect(box()->mapToGlobal(QPoint(x, inner.y() + (inner.height() - m.height()) / 2)),
                     QSize(w, m.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // Tries the characters' rectangles from left to right; a point beside, above or below the
        // text lies in none of them.
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the cursor is what scrolls, as the field keeps it in view. The start comes last,
        // so the cursor is left there.
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }
    // The text carries no attributes, so it is one run: with five characters, offset 3 gives 0 to
    // 5.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return {};
    }

    // Edited by an assistive technology, as pasted text is: not filtered.
    void deleteText(int startOffset, int endOffset) override
    {
        // The change is made on a copy and reaches the field only through setText: removing 1 to 3
        // from "250" sets "2".
        box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        box()->setText(box()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // The length comes from the two offsets and need not match the new text: 1 to 3 of "250"
        // replaced by "7" gives "27".
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }
};

// The class name in the first argument is not used; the object's type decides. Null leaves the
// object to the other factories and to Qt's own.
QAccessibleInterface* controlInterfaceFactory(const QString&, QObject* object)
{
    if (auto* box = dynamic_cast<TSpinEdit*>(object))
        return new SpinInterface(box);
    if (auto* label = dynamic_cast<TLabel*>(object))
        return new LabelInterface(label);
    if (auto* group = dynamic_cast<ControlGroup*>(object))
        return new GroupInterface(group);
    // Tested after the special controls, and true only once a group hangs on the widget. A
    // container asked about earlier therefore got another kind of interface, which groupControls
    // has to discard.
    if (auto* w = qobject_cast<QWidget*>(object); w && !helpersOf<ControlGroup>(w).isEmpty())
        return new ContainerInterface(w);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // A static is initialised once, so repeated calls register the factory a single time. The
    // comma supplies the value, as installFactory returns none.
    static const bool installed = (QAccessible::installFactory(&controlInterfaceFactory), true);
    (void)installed;
}

void labelControls(QWidget* label, const QList<QWidget*>& controls)
{
    // The label becomes the owner, so the pointer need not be kept. A further call for the same
    // label adds controls to those it has.
    new LabelFor(label, controls);
}

void groupControls(const QList<QWidget*>& members, const QString& name)
{
    if (members.isEmpty())
        return;
    // Stands for the parent of all the members: one with a different parent would not be found by
    // groupOf. front() needs an element, hence the early return for an empty list.
    QWidget* container = members.front()->parentWidget();
    new ControlGroup(container, members, name);
    // The container's children change: an interface made before now would
    // still list the members. The next query makes it afresh.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(container))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace platform
