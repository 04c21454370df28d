#pragma once

// The widgets the Qt backend builds the forms from.

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform::qt {

// A label that reports the mouse moving over it and leaving it, and clicks. With the keyboard
// focus it looks as if the mouse were over it.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent);
    std::function<void()> moved, left, clicked;

    // Screen readers see it as a link that can be pressed. Keys reach it through its form.
    static void installAccessibility();

    // Measured, and focused, as the plain text it is: a focusable label would build a
    // rich-text control for either, which nothing needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Polished as the plain text it is, for the same reason.
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A release is a click only after a press the link itself took: one refused by its
    // window must not become a click when the button comes up.
    bool pressed_ = false;
};

// A looping animation whose frames keep their sharpness on a high-DPI screen: the frames
// come from a picture drawn at twice the size where the screen needs it.
class AnimatedPicture : public QLabel {
public:
    AnimatedPicture(QWidget* parent, const QString& normal, const QString& doubleSize);
    class QMovie* movie() const { return movie_; }

private:
    class QMovie* movie_ = nullptr;
};

// Sunken panels side by side; the last one takes what is left of the width.
class StatusBar : public QWidget {
public:
    StatusBar(QWidget* parent, const std::vector<int>& widths);
    QLabel* panel(int index) const;
    int count() const { return static_cast<int>(panels_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<int> widths_;
    std::vector<QLabel*> panels_;
};

}  // namespace platform::qt
