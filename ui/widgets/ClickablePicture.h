// A picture that acts like the option button beside it: a click on it selects the option.
#pragma once

#include <QLabel>

class QAbstractButton;

namespace kartolin::ui {

class ClickablePicture final : public QLabel {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr);
    // A click selects (and focuses) `option`.
    void SelectsOption(QAbstractButton* option);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kartolin::ui
