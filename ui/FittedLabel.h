// A one-line label that fits its text to its width whenever it is resized: shown whole,
// as a shortened path (ShortenPath in the label's own font), or cut at its end. It can
// take dropped files, and then reports the first path of the dropped file list.
#pragma once

#include <QLabel>
#include <QString>

namespace kartolin::ui {

class FittedLabel final : public QLabel {
    Q_OBJECT

public:
    enum class Fit { Whole, Path, End };

    explicit FittedLabel(QWidget* parent = nullptr);

    // The full text and how it is fitted; the caption is refitted at once.
    void SetContent(const QString& text, Fit fit);
    const QString& fullText() const { return full_; }
    // The width a text may take: the label's width less a small margin.
    double Room() const;

signals:
    // A file list was dropped; `path` is its first local path.
    void pathDropped(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Refit();

    QString full_;
    Fit fit_ = Fit::Whole;
};

}  // namespace kartolin::ui
