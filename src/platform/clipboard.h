#pragma once

#include <QString>

// The system clipboard as the windows use it: plain text in, plain text out.
namespace mokulo::platform {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard of every format.
    virtual void Clear() = 0;
    // The text on the clipboard; empty when it holds none.
    virtual QString Text() const = 0;
    // Replaces the text; data in non-text formats (an image, a file list)
    // stays. Call Clear first to drop them.
    virtual void SetText(const QString& text) = 0;
    // Clear and then SetText, as one step where the system allows.
    virtual void ReplaceAllWithText(const QString& text) {
        Clear();
        SetText(text);
    }
};

// The clipboard of the running QGuiApplication.
class QtClipboard : public Clipboard {
  public:
    void Clear() override;
    QString Text() const override;
    void SetText(const QString& text) override;
    void ReplaceAllWithText(const QString& text) override;
};

// Whether a clipboard format is a form of the text that SetText replaces
// (plain, HTML or rich text) rather than other data that stays beside it.
bool IsTextFormat(const QString& mimeType);

}  // namespace mokulo::platform
