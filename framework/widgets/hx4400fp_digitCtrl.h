#pragma once

#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QRegularExpression>

#include <array>

#include "framework/widgets/intXXL.h"

class QAction;
class QActionGroup;
class QMenu;
class QRegularExpressionValidator;
class hx4400fp_newlineEdit;
class hx4400fp_newPushButton;

// A spin-box-like field for register-sized integers of 16 to 64 bits, signed or unsigned, shown in
// one of several bases chosen from a menu behind a one-letter button at the field's left edge.
// Typing is limited to the digits of the base; values outside the range are clamped.
class hx4400fp_digitCtrl : public QAbstractSpinBox
{
    Q_OBJECT

public:
    // format: a printf-like conversion such as "%X", "%08x" or "%+d" (without "%": decimal).
    hx4400fp_digitCtrl(qint64 min, qint64 max, qint64 step, bool isSigned, int widthBits,
                       const char *format, QWidget *parent = nullptr);

    // The bounds are fitted to the width and may come in either order; a step of 0 keeps the
    // steps, a widthBits of 0 keeps the width.
    void setRange(qint64 min, qint64 max, qint64 step, int widthBits);
    intXXL value() const;
    // The number format shown, by its menu text before translation ("hexadecimal upper").
    QString formatName() const;
    // Shows the named format; false, changing nothing, when the field does not offer it.
    bool showFormatNamed(const QString &name);

    QSize minimumSizeHint() const override;
    void stepBy(int steps) override;

signals:
    void valueChanged(double);
    void valueChanged(qint64);
    void valueChanged(const QString &valueText);
    void returnPressed();

public slots:
    // The control holds integers only: a floating value is taken, and announced, only when the
    // user confirms the data-type question.
    void setValue(double);
    void setValue(intXXL);
    void setValue(qint64 init);
    void slotClear(int);

private slots:
    void updateText();
    void newText();
    void setBase_slot();
    void menuClicked_slot(QAction *id);
    void retPressed_slot();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    StepEnabled stepEnabled() const override;

private:
    enum DataType { floatingKind = 0, integerKind = 1 };
    static constexpr int formatCount = 10;

    void createMenu();
    void createBaseButton();
    void readFormat(const char *format);
    void setFormat(int format);
    void buildFormat();
    QString textOfValue() const;
    intXXL fitToWidth(intXXL v) const;
    bool checkType(int kind);

    bool isOffered(int format) const;
    int formatOfConversion(char conversion) const;
    intXXL widthMax() const;
    intXXL widthMin() const;
    intXXL widthMask() const;
    int digitCount(int base) const;
    int letterWidth() const;
    QString widestText() const;
    int leftTextMargin() const;

    QMenu *d_menu = nullptr;
    QActionGroup *d_group = nullptr;
    QFontMetrics d_metrics;
    int d_stepFlags = 0;
    hx4400fp_newlineEdit *d_edit = nullptr;
    hx4400fp_newPushButton *d_button = nullptr;
    double d_floatValue = 0;
    intXXL d_value;
    intXXL d_stepUp;
    intXXL d_stepDown;
    intXXL d_maximum;
    intXXL d_minimum;
    QByteArray d_printfFormat;
    int d_fieldWidth = -1;
    int d_precision = -1;
    char d_flag = 0;
    QRegularExpression d_pattern;
    QRegularExpressionValidator *d_validator = nullptr;
    int d_dataType = integerKind;
    int d_bits = 0;
    bool d_signed = true;
    intXXL d_minimumStep;
    int d_format = 0;
    std::array<QAction *, formatCount> d_actionAt{};
    std::array<int, formatCount> d_formatAt{};
    std::array<int, formatCount> d_positionOf{};
    int d_menuFlag = 0;
};
