#pragma once

#include <QPushButton>

class QMenu;

// The base letter button of the numeric entry control: a right click opens the format menu.
class hx4400fp_newPushButton : public QPushButton
{
public:
    explicit hx4400fp_newPushButton(QWidget *parent = nullptr);

    // Not owned; without a menu the button is a plain push button.
    void setFormatMenu(QMenu *menu);
    QMenu *formatMenu() const;

protected:
    bool event(QEvent *event) override;

private:
    QMenu *d_menu = nullptr;
};
