#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A round indicator lamp with an optional caption to its right.
class hx4400fp_led : public QWidget
{
    Q_OBJECT

public:
    // An off colour of Qt::magenta stands for "the window background".
    hx4400fp_led(const QString &text, const QColor &onColour, const QColor &offColour,
                 QWidget *parent = nullptr);

    // Schedules a paint, and only when the value changes: changes in one event-loop turn cost one
    // paint.
    void setValue(int v);
    int value() const;
    // Schedules a paint when lit.
    void setOnColour(const QColor &colour);
    QColor onColour() const { return d_onColour; }

    QSize minimumSizeHint() const override;

public slots:
    void toggleValue();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int d_value = 0;
    QColor d_onColour;
    QColor d_offColour;
    QString d_text;
};
