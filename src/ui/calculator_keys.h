#pragma once

#include <QObject>

#include <functional>

#include "core/bar_session.h"

class QWidget;

// The bar's key preview: a character typed into the bar reaches the caption
// calculator before the control with the focus sees it, and Esc is told the
// calculator as a key going down too. Only the bar's own widgets are
// watched, those it gets later included, so keys typed into the editor, an
// alarm window or a menu never come here.
namespace mokulo::ui {

class CalculatorKeys : public QObject {
    Q_OBJECT
  public:
    using ApplyEffects = std::function<void(const BarEffects&)>;

    // `apply` carries out what the session answers to a key.
    CalculatorKeys(QWidget* bar, BarSession& session, ApplyEffects apply);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Watches `widget` and every widget inside it, but no other window.
    void Watch(QWidget* widget);
    // False when the key is the control's alone, or swallowed.
    bool KeyPressed(QWidget* receiver, QEvent* event);

    QWidget* bar_;
    BarSession& session_;
    ApplyEffects apply_;
};

}  // namespace mokulo::ui
