/*
 * Memoises row size hints by display text: the base delegate computes each size once, until Forget
 * clears the cache.
 */
#include "ui/cached_row_sizes.h"

namespace mokulo::ui {

QSize CachedRowSizes::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto known = sizes_.constFind(text);
    if (known != sizes_.cend()) {
        return *known;
    }
    // Rows with the same text share one size.
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.insert(text, size);
    return size;
}

void CachedRowSizes::Forget() {
    sizes_.clear();
}

}  // namespace mokulo::ui
