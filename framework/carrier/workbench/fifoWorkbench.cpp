#include "framework/carrier/workbench/fifoWorkbench.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoBufferModel.h"
#include "framework/carrier/workbench/fifoElementBytes.h"
#include "framework/carrier/workbench/fifoPlot.h"
#include "framework/widgets/controlHelp.h"

namespace {

QPushButton *newButton(const QString &text, const char *name, const QString &help)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    setHelp(button, help);
    return button;
}

// A text's width in a widget's font, with room for the frame and margins of a cell or field.
int textWidth(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().horizontalAdvance(text)
           + 2 * widget->fontMetrics().averageCharWidth() + 8;
}

} // namespace

fifoWorkbench::fifoWorkbench(fifoBuffer *buffer, int card, QWidget *parent)
    : QWidget(parent, Qt::Window), d_buffer(buffer), d_model(new fifoBufferModel(buffer, this)),
      d_plot(new fifoPlot(buffer))
{
    setWindowTitle(tr("FIFO Buffer of Function Card %1").arg(card));
    setHelp(this, tr("Shows the FIFO transfer buffer of Function Card %1 as a table and a plot\n"
                     "Fills it with patterns, saves and loads it, and compares\n"
                     "a read block with the block written before it")
                      .arg(card));

    d_table = new QTableView;
    d_table->setObjectName(QStringLiteral("bufferTable"));
    d_table->setModel(d_model);
    d_table->verticalHeader()->hide();
    // Fixed row heights let the view find the visible rows without asking for the others.
    d_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d_table->verticalHeader()->setDefaultSectionSize(d_table->fontMetrics().height() + 6);
    d_table->horizontalHeader()->setStretchLastSection(true);
    setHelp(d_table, tr("The elements of the buffer at the width of the FIFO access mode\n"
                        "Shaded rows are moved by the next block transfer, red rows\n"
                        "differ from the written block; edit a value to change that element"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(buildViewGroup());
    controls->addWidget(buildPatternGroup());
    controls->addWidget(buildFileGroup());
    controls->addWidget(buildCompareGroup(), 1);

    auto *panes = new QSplitter;
    panes->addWidget(d_table);
    panes->addWidget(buildPlotPane());
    panes->setStretchFactor(0, 0);
    panes->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(panes, 1);

    connect(buffer, &fifoBuffer::blockCountChanged, d_elementCount, &QSpinBox::setValue);
    connect(buffer, &fifoBuffer::compared, this, &fifoWorkbench::showComparison);
    connect(buffer, &fifoBuffer::widthChanged, this, &fifoWorkbench::showComparison);
    connect(buffer, &fifoBuffer::widthChanged, this, &fifoWorkbench::fitTable);
    fitTable();
    d_elementCount->setValue(buffer->blockCount());
    elementCountChosen(d_elementCount->value());
    showComparison();
    resize(900, 600);
}

QWidget *fifoWorkbench::buildViewGroup()
{
    auto *group = new QGroupBox(tr("View"));
    auto *form = new QFormLayout(group);

    d_format = new QComboBox;
    d_format->setObjectName(QStringLiteral("format"));
    d_format->addItem(tr("Hexadecimal"), int(fifoElementFormat::hexadecimal));
    d_format->addItem(tr("Decimal"), int(fifoElementFormat::decimal));
    d_format->addItem(tr("Binary"), int(fifoElementFormat::binary));
    setHelp(d_format,
            tr("Selects how the table, the files and the pattern values\nwrite an element"));
    connect(d_format, &QComboBox::activated, this, &fifoWorkbench::formatChosen);

    d_elementCount = new QSpinBox;
    d_elementCount->setObjectName(QStringLiteral("elementCount"));
    d_elementCount->setRange(1, d_buffer->elements());
    setHelp(d_elementCount, tr("Specifies how many elements from the first one\nare plotted, "
                               "filled and saved\nFollows 'Words to transfer'"));
    connect(d_elementCount, &QSpinBox::valueChanged, this, &fifoWorkbench::elementCountChosen);

    QPushButton *all =
        newButton(tr("All"), "allElements",
                  tr("Selects all %1 elements of the buffer").arg(d_buffer->elements()));
    connect(all, &QPushButton::clicked, this,
            [this] { d_elementCount->setValue(d_buffer->elements()); });

    auto *count = new QHBoxLayout;
    count->addWidget(d_elementCount, 1);
    count->addWidget(all);
    form->addRow(tr("Format"), d_format);
    form->addRow(tr("Elements"), count);
    return group;
}

QWidget *fifoWorkbench::buildPatternGroup()
{
    auto *group = new QGroupBox(tr("Pattern"));
    auto *form = new QFormLayout(group);

    d_patternKind = new QComboBox;
    d_patternKind->setObjectName(QStringLiteral("patternKind"));
    for (int kind = 0; kind < fifoPattern::kindCount; ++kind)
        d_patternKind->addItem(fifoPattern::kindName(fifoPattern::Kind(kind)), kind);
    setHelp(d_patternKind, tr("Selects the pattern 'Fill' writes into the buffer"));
    connect(d_patternKind, &QComboBox::activated, this, &fifoWorkbench::patternChosen);

    d_patternValue = new QLineEdit(QStringLiteral("0"));
    d_patternValue->setObjectName(QStringLiteral("patternValue"));
    setHelp(d_patternValue,
            tr("The constant, or the first element of the ramp,\nin the selected format"));
    d_patternStep = new QLineEdit(QStringLiteral("1"));
    d_patternStep->setObjectName(QStringLiteral("patternStep"));
    setHelp(d_patternStep,
            tr("What the ramp adds from one element to the next,\nin the selected format"));
    d_patternSeed = new QLineEdit;
    d_patternSeed->setObjectName(QStringLiteral("patternSeed"));
    d_patternSeed->setMinimumWidth(
        textWidth(d_patternSeed, QStringLiteral("18446744073709551615")));
    setHelp(d_patternSeed, tr("The seed of the pseudo-random pattern, in decimal\nThe same seed "
                              "gives the same elements"));
    QPushButton *seed = newButton(tr("New Seed"), "newSeed", tr("Chooses a new random seed"));
    connect(seed, &QPushButton::clicked, this, &fifoWorkbench::newSeed);
    QPushButton *fillButton =
        newButton(tr("Fill"), "fill", tr("Writes the pattern into the first 'Elements' elements"));
    connect(fillButton, &QPushButton::clicked, this, &fifoWorkbench::fillChosen);

    auto *seedRow = new QHBoxLayout;
    seedRow->addWidget(d_patternSeed, 1);
    seedRow->addWidget(seed);
    form->addRow(tr("Kind"), d_patternKind);
    form->addRow(tr("Value / Start"), d_patternValue);
    form->addRow(tr("Step"), d_patternStep);
    form->addRow(tr("Seed"), seedRow);
    form->addRow(fillButton);
    newSeed();
    patternChosen();
    return group;
}

QWidget *fifoWorkbench::buildFileGroup()
{
    auto *group = new QGroupBox(tr("File"));
    auto *column = new QVBoxLayout(group);
    QPushButton *save = newButton(tr("Save..."), "save",
                                  tr("Saves the first 'Elements' elements as CSV (.csv)\n"
                                     "or as raw little-endian binary (any other name)"));
    connect(save, &QPushButton::clicked, this, &fifoWorkbench::saveChosen);
    QPushButton *load = newButton(tr("Load..."), "load",
                                  tr("Loads elements from the start of the buffer\n"
                                     "A file with any wrong line changes nothing"));
    connect(load, &QPushButton::clicked, this, &fifoWorkbench::loadChosen);
    column->addWidget(save);
    column->addWidget(load);
    column->addStretch();
    return group;
}

QWidget *fifoWorkbench::buildCompareGroup()
{
    auto *group = new QGroupBox(tr("Compare"));
    auto *column = new QVBoxLayout(group);
    d_comparison = new QLabel;
    d_comparison->setObjectName(QStringLiteral("comparison"));
    d_comparison->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHelp(d_comparison, tr("After each 'Read Block', the read elements compared\nwith the "
                             "block the last 'Write Block' wrote"));
    column->addWidget(d_comparison, 1);
    return group;
}

QWidget *fifoWorkbench::buildPlotPane()
{
    setHelp(d_plot, tr("The elements as a line over their index\nDrag a rectangle to zoom in, "
                       "turn the wheel to zoom,\nright-click to zoom out"));
    d_cursor = new QLabel;
    d_cursor->setObjectName(QStringLiteral("cursor"));
    connect(d_plot, &fifoPlot::cursorMoved, this, &fifoWorkbench::showCursor);
    QPushButton *reset =
        newButton(tr("Reset Zoom"), "resetZoom", tr("Shows all plotted elements again"));
    connect(reset, &QPushButton::clicked, this, [this] {
        d_plot->chart()->zoomReset();
        d_plot->refresh();
    });

    auto *pane = new QWidget;
    auto *row = new QHBoxLayout;
    row->addWidget(d_cursor, 1);
    row->addWidget(reset);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(d_plot, 1);
    column->addLayout(row);
    return pane;
}

void fifoWorkbench::formatChosen()
{
    d_model->setFormat(fifoElementFormat(d_format->currentData().toInt()));
    showComparison();
    fitTable();
}

// Wide enough for the header and the widest value of the width in the format.
void fifoWorkbench::fitTable()
{
    const int width = d_buffer->width();
    const QString widest =
        formatElement(signExtended(quint64(1) << (width - 1), width), width, d_model->format());
    const auto fit = [this](int column, const QString &value) {
        const QString header =
            d_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int room =
            std::max(textWidth(d_table->horizontalHeader(), header), textWidth(d_table, value));
        d_table->setColumnWidth(column, room);
        return room;
    };
    const int columns = fit(fifoBufferModel::indexColumn, QString::number(d_buffer->elements() - 1))
                        + fit(fifoBufferModel::valueColumn, widest);
    d_table->setMinimumWidth(columns + d_table->verticalScrollBar()->sizeHint().width()
                             + 2 * d_table->frameWidth());
}

void fifoWorkbench::elementCountChosen(int count)
{
    d_plot->setElementCount(count);
}

void fifoWorkbench::patternChosen()
{
    const auto kind = fifoPattern::Kind(d_patternKind->currentData().toInt());
    d_patternValue->setEnabled(kind == fifoPattern::constant || kind == fifoPattern::ramp);
    d_patternStep->setEnabled(kind == fifoPattern::ramp);
    d_patternSeed->setEnabled(kind == fifoPattern::pseudoRandom);
}

void fifoWorkbench::newSeed()
{
    d_patternSeed->setText(QString::number(QRandomGenerator::global()->generate64()));
}

void fifoWorkbench::fill(const fifoPattern &pattern, int count)
{
    d_buffer->setElements(
        pattern.elements(std::min(count, d_buffer->elements()), d_buffer->width()));
}

void fifoWorkbench::fillChosen()
{
    fifoPattern pattern;
    pattern.kind = fifoPattern::Kind(d_patternKind->currentData().toInt());
    const struct
    {
        QLineEdit *field;
        qint64 *value;
    } numbers[] = {{d_patternValue, &pattern.value}, {d_patternStep, &pattern.step}};
    for (const auto &number : numbers) {
        const fifoParsedElement parsed =
            parseElement(number.field->text(), d_buffer->width(), d_model->format());
        if (number.field->isEnabled() && parsed.outcome != fifoParsedElement::valid) {
            refuse(tr("\"%1\" is not a %2-bit %3 value.")
                       .arg(number.field->text())
                       .arg(d_buffer->width())
                       .arg(formatName(d_model->format())));
            return;
        }
        *number.value = parsed.value;
    }
    bool seedRead = false;
    pattern.seed = d_patternSeed->text().trimmed().toULongLong(&seedRead);
    if (pattern.kind == fifoPattern::pseudoRandom && !seedRead) {
        refuse(tr("\"%1\" is not a seed (a decimal number).").arg(d_patternSeed->text()));
        return;
    }
    fill(pattern, d_elementCount->value());
}

void fifoWorkbench::refuse(const QString &why)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok, this);
    box.exec();
}

QString fifoWorkbench::saveFile(const QString &path)
{
    const QString error =
        fifoBufferFile::save(path, *d_buffer, d_elementCount->value(), d_model->format());
    if (!error.isEmpty())
        refuse(tr("%1 was not saved: %2.").arg(path, error));
    return error;
}

QString fifoWorkbench::loadFile(const QString &path)
{
    int count = 0;
    const QString error = fifoBufferFile::load(path, *d_buffer, &count);
    if (!error.isEmpty())
        refuse(tr("%1 was not loaded, the buffer is unchanged: %2.").arg(path, error));
    return error;
}

void fifoWorkbench::saveChosen()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save FIFO Buffer"), {}, tr("CSV (*.csv);;Binary (*.bin);;All files (*)"));
    if (!path.isEmpty())
        saveFile(path);
}

void fifoWorkbench::loadChosen()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Load FIFO Buffer"), {}, tr("CSV (*.csv);;Binary (*.bin);;All files (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

QString fifoWorkbench::shown(qint64 value) const
{
    return formatElement(value, d_buffer->width(), d_model->format());
}

QString fifoWorkbench::comparisonText() const
{
    const fifoComparison &comparison = d_buffer->comparison();
    if (!comparison.done)
        return tr("Write a block, then read it back:\nthe read elements are compared here.");
    if (comparison.mismatchCount == 0)
        return tr("All %1 elements read match the written block.").arg(comparison.compared);
    QStringList lines{tr("%1 of %2 elements read differ from the written block.")
                          .arg(comparison.mismatchCount)
                          .arg(comparison.compared)};
    for (const fifoMismatch &mismatch : comparison.first)
        lines.append(tr("Index %1: expected %2, read %3")
                         .arg(mismatch.index)
                         .arg(formatElement(mismatch.expected, comparison.width, d_model->format()),
                              formatElement(mismatch.read, comparison.width, d_model->format())));
    return lines.join(u'\n');
}

void fifoWorkbench::showComparison()
{
    d_comparison->setText(comparisonText());
}

void fifoWorkbench::showCursor(int index, qint64 value)
{
    d_cursor->setText(tr("Index %1: %2").arg(index).arg(shown(value)));
}
