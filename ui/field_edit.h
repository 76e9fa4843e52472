#pragma once
// The view of a field that takes text by its own rules (a price, a quantity): a line
// edit that shows the field's text and selection and hands the field every way text
// can come in (a typed key, an editing key, the input method, the clipboard, the X11
// primary selection, a drop, the context menu), so that none of them passes its rules.
// The line edit never keeps a text of its own: whatever it shows comes from the field.
// A text wider than the field is drawn smaller, so that an amount is seen whole; one
// too long even for the smallest size shows its head, its largest digits. A field the
// user cannot type in has the window's background, not a field's.
#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <limits>
#include <string>

#include "values/editable_field.h"

namespace quilvern {

class FieldEdit : public QLineEdit {
    Q_OBJECT
  public:
    FieldEdit(EditableField& field, QWidget* parent);

    // What typing into the field leads to ("Total of line 7: $10.00, grand total:
    // $23.25"), told to screen readers as the field's description; empty when unset.
    void SetSpokenResult(std::function<QString()> result) { spokenResult_ = std::move(result); }
    QString SpokenResult() const { return spokenResult_ ? spokenResult_() : QString(); }
    // Tells screen readers that the focused field's result has changed.
    static void AnnounceFocusedResult();

  protected:
    // A key with a meaning of the field's own (Escape, Enter, the arrows): true when
    // it was handled.
    virtual bool FieldKey(const QKeyEvent& event) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowModel();  // the field's text and, with the focus, its selection
    bool FitText();    // false when the text is too long even at the smallest size
    void TakeSelection();
    void EditKey(QKeyEvent* event);
    void TypeText(const std::string& text);
    void PasteFrom(QClipboard::Mode mode);
    void CutToClipboard();

    EditableField& field_;
    Subscription repaint_;    // declared after the field it follows: ends first
    bool ownChange_ = false;  // the line edit changes its text knowingly
    std::function<QString()> spokenResult_;
    QFont designedFont_;  // the font the text is drawn in when it fits
    // The width the text may take, known once the field has its size.
    int room_ = std::numeric_limits<int>::max();
    bool fitting_ = false;  // the line edit changes its font knowingly
};

}  // namespace quilvern
