#pragma once

#include <QLineEdit>

// A read-only field for a value read from the instrument. It widens to a longer value, never
// narrows, and never makes its window wider than the screen; a value that still does not fit is
// shown elided (whole while the field has the focus, for selecting and copying) and whole in the
// tooltip. Otherwise the tooltip is the field's What's This help.
class hx4400fp_valueField : public QLineEdit
{
public:
    explicit hx4400fp_valueField(QWidget *parent = nullptr);

    // Whether the value is wider than the field shows.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitValue();
    void fitWindowToScreen();
    void refreshLayouts();
    QRect textRoom() const;
    void showWholeValueInToolTip();

    int d_widened = 0; // what the value added to the field's least width
};
