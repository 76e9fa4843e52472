/*
 * Keeps a plain-text editor and its TextArea model in step through four flags. showing_ marks text
 * the view writes itself, so that text neither counts as an edit nor gets re-encoded. edited_
 * records user changes until Take or ShowModel clears it. taking_ stops the model's repaint from
 * reloading the text while it is being handed over. keeping_ stops the '?' substitution from
 * reacting to its own insert. The free functions convert between the model's Windows-1252 bytes
 * with CR LF breaks and the editor's paragraphs.
 */
#include "ui/text_view.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "ui/cp1252.h"

namespace quilvern {

TextView::TextView(TextArea& model, const QString& name, QWidget* parent)
    : QPlainTextEdit(parent), model_(model) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            edited_ = true;
    });
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { ShowAsKept(position, added); });
    repaint_ = model_.OnRepaint.Subscribe([this] {
        if (!taking_)
            ShowModel();
    });
    ShowModel();
}

void TextView::SetSpokenName(const QString& name) {
    setAccessibleName(name);
    viewport()->setAccessibleName(name);
}

void TextView::ShowModel() {
    showing_ = true;
    setPlainText(ToEditorText(model_.Text()));
    showing_ = false;
    edited_ = false;
}

// What Windows-1252 cannot hold shows at once as the '?' it will be kept as, within the
// same step of the editor's undo.
void TextView::ShowAsKept(int position, int added) {
    // An added count of zero is a pure deletion, which leaves nothing to check.
    if (showing_ || keeping_ || added == 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // characterCount includes the document's closing paragraph separator, so the last valid
    // position is one less. The min keeps the selection inside the document.
    cursor.setPosition(std::min(position + added, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    const QString typed = cursor.selectedText();
    // selectedText gives line breaks as U+2029, which Windows-1252 cannot hold. So each line goes
    // through the code page on its own, and the breaks are joined back unchanged.
    QStringList lines = typed.split(QChar::ParagraphSeparator);
    for (QString& line : lines)
        line = FromCp1252(ToCp1252(line));
    const QString kept = lines.join(QChar::ParagraphSeparator);
    if (kept == typed)
        return;
    keeping_ = true;
    // Joining the previous edit block merges the replacement into the user's typing step, so one
    // undo removes both.
    cursor.joinPreviousEditBlock();
    cursor.insertText(kept);
    cursor.endEditBlock();
    keeping_ = false;
}

// Tab types a tab here, so Ctrl+Tab and Ctrl+Shift+Tab are the way out.
void TextView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const bool back =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);  // the editor's own keeps the focus
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::DropEdits() {
    if (edited_)
        ShowModel();
}

void TextView::Take() {
    if (!edited_)
        return;
    // The raw text keeps non-breaking spaces, which the plain-text export turns into blanks.
    const std::string text = FromEditorText(document()->toRawText());
    taking_ = true;
    model_.SetText(text);
    taking_ = false;
    edited_ = false;
}

QString ToEditorText(const std::string& text) {
    QString shown = FromCp1252(text);
    // CR LF is replaced first and lone CR after, so "a\r\nb" becomes one break, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string FromEditorText(const QString& text) {
    QString plain = text;
    // Paragraph and line separators both become LF before encoding. Then each LF gets a CR before
    // it, so a U+2029 between "a" and "b" ends as "a\r\nb".
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    std::string bytes;
    const std::string single = ToCp1252(plain);
    // Leaves room for about one added CR per sixteen characters, to spare most regrowth of the
    // string.
    bytes.reserve(single.size() + single.size() / 16);
    for (char c : single) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

}  // namespace quilvern
