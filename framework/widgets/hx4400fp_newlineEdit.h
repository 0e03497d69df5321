#pragma once

#include <QLineEdit>

class hx4400fp_newPushButton;

// The text field of the numeric entry control: leaving it commits the text like Return.
class hx4400fp_newlineEdit : public QLineEdit
{
public:
    explicit hx4400fp_newlineEdit(QWidget *parent = nullptr);

    // The base button is a child of this field, set by the numeric entry control.
    void setBaseButton(hx4400fp_newPushButton *button);
    hx4400fp_newPushButton *baseButton() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    hx4400fp_newPushButton *d_baseButton = nullptr;
};
