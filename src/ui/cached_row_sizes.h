#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

// A list's rows drawn as usual, with each title's size laid out once. The
// list asks for its rows' sizes on every press and release of the mouse (to
// find the row under it) and on every repaint, and each answer shaped the
// title's text anew: most of what a click cost before its stamp was used. A
// row here is its text alone, so its size depends on the text, the list's
// font and the style only; Forget() when the font or the style changes.
namespace mokulo::ui {

class CachedRowSizes : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void Forget();

  private:
    mutable QHash<QString, QSize> sizes_;
};

}  // namespace mokulo::ui
