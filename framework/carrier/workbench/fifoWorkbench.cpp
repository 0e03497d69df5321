/*
 * Builds the window that shows one FIFO buffer as a table and a plot, and turns its controls into
 * operations on that buffer. The constructor assembles the groups of controls first, then connects
 * the buffer's signals, then brings the views into step once by hand. After that, fills and loads
 * write to the buffer, while its signals refresh the comparison text, the column widths and the
 * element count. The model's format is the shared reference: the plot, the comparison, the saved
 * file and the parsing of pattern values all take it from there, so a format change has to go
 * through formatChosen.
 */
#include "framework/carrier/workbench/fifoWorkbench.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoBufferModel.h"
#include "framework/carrier/workbench/fifoElementBytes.h"
#include "framework/carrier/workbench/fifoElementFormat.h"
#include "framework/carrier/workbench/fifoPlot.h"
#include "framework/widgets/controlHelp.h"

namespace {

// The button is returned without a parent; the layout it is added to hands it to the widget that
// owns the layout. The name becomes the object name, by which the button can be found among its
// window's children.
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
    // Two average characters and 8 pixels are added to the text's own advance: a text 60 pixels
    // wide in a font averaging 7 pixels a character gives 60 + 14 + 8 = 82.
    return widget->fontMetrics().horizontalAdvance(text)
           + 2 * widget->fontMetrics().averageCharWidth() + 8;
}

// Pairs the text of a dialog filter with the file form it stands for. The text doubles as the key:
// formOfFilter finds the form again by comparing the whole string.
struct fileType
{
    QString filter;
    std::optional<fifoBufferFile::Form> form; // none: the name's ending decides
};

// The file types the Save and Load dialogs offer.
QList<fileType> fileTypes()
{
    // These are free functions, so the texts are translated in the context of fifoWorkbench. The
    // extension comes from fifoBufferFile without its dot, which the pattern supplies: "csv" gives
    // the filter "CSV (*.csv)".
    const auto of = [](const QString &name, fifoBufferFile::Form form) {
        return fileType{QStringLiteral("%1 (*.%2)").arg(name, fifoBufferFile::extension(form)),
                        form};
    };
    return {of(fifoWorkbench::tr("CSV"), fifoBufferFile::csv),
            of(fifoWorkbench::tr("Binary"), fifoBufferFile::binary),
            {fifoWorkbench::tr("All files (*)"), std::nullopt}};
}

QString fileFilters()
{
    QStringList filters;
    for (const fileType &type : fileTypes())
        filters.append(type.filter);
    // Qt's file dialogs expect several filters in one string, separated by two semicolons.
    return filters.join(QStringLiteral(";;"));
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Both "All files" and a text that matches no offered type give no form, so callers need to handle
// an empty result. The match is exact, which works because the dialog reports the chosen filter as
// it was given.
std::optional<fifoBufferFile::Form> formOfFilter(const QString &filter)
{
    for (const fileType &type : fileTypes())
        if (type.filter == filter)
            return type.form;
    return std::nullopt;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent, which then only owns it.
// The plot starts without a parent and is taken over by the pane that buildPlotPane lays it out
// in. The model exists before the body runs, since the groups already ask for its format while
// they are built.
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
    d_table->verticalHeader()->hide();
    // Fixed row heights let the view find the visible rows without asking for the others; set
    // before the model, they are not applied to each of its rows.
    d_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d_table->verticalHeader()->setDefaultSectionSize(d_table->fontMetrics().height() + 6);
    d_table->setModel(d_model);
    d_table->horizontalHeader()->setStretchLastSection(true);
    setHelp(d_table, tr("The elements of the buffer at the width of the FIFO access mode\n"
                        "Shaded rows are moved by the next block transfer, red rows\n"
                        "differ from the written block; edit a value to change that element"));

    // The build functions create the controls that the connections and calls further down use,
    // such as d_elementCount and d_comparison, so they have to run before those.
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

    d_fileStatus = new QLabel;
    d_fileStatus->setObjectName(QStringLiteral("fileStatus"));
    // A long file name is cut rather than widening the window.
    d_fileStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setHelp(d_fileStatus, tr("What the last 'Save...' or 'Load...' did"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(panes, 1);
    layout->addWidget(d_fileStatus);

    // The count follows the buffer in one direction: a new block count moves the spin box, but a
    // count chosen here is not written back as the block count.
    connect(buffer, &fifoBuffer::blockCountChanged, d_elementCount, &QSpinBox::setValue);
    connect(buffer, &fifoBuffer::comparisonChanged, this, &fifoWorkbench::showComparison);
    connect(buffer, &fifoBuffer::widthChanged, this, &fifoWorkbench::showComparison);
    connect(buffer, &fifoBuffer::widthChanged, this, &fifoWorkbench::fitTable);
    fitTable();
    // A spin box emits valueChanged only when its value really changes. With a block count of 1 it
    // already stands at 1, the bottom of its range, so setValue would tell the plot nothing; the
    // explicit call to elementCountChosen covers that case.
    d_elementCount->setValue(buffer->blockCount());
    d_plot->setFormat(d_model->format());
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
    // Each item carries its format as data, and formatChosen and applySetup go by that data rather
    // than by position or translated text. Items can be reordered without changing what they
    // select.
    d_format->addItem(tr("Hexadecimal"), int(fifoElementFormat::hexadecimal));
    d_format->addItem(tr("Decimal"), int(fifoElementFormat::decimal));
    d_format->addItem(tr("Binary"), int(fifoElementFormat::binary));
    setHelp(d_format,
            tr("Selects how the table, the files and the pattern values\nwrite an element"));
    // The activated signal is sent only for a choice by the user, not for setCurrentIndex. Code
    // that changes the selection, as applySetup does, has to call formatChosen itself.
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
    // Goes through the spin box rather than straight to the plot, so that the plot, a fill and a
    // save all see the same count.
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
    // Kinds are numbered without gaps from 0 to kindCount - 1, and the number is kept as item data
    // for patternChosen and fillChosen to cast back.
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
    // The sample text is the largest 64-bit unsigned number, 2^64 - 1, with 20 digits, so whatever
    // newSeed generates fits the field.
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
    // The seed field starts with a usable random seed. patternChosen then enables just the fields
    // that the first kind needs; it touches all three fields, so it can run only once they exist.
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
                                     "or as raw little-endian binary (.bin): the file type\n"
                                     "chosen decides and adds its extension to the name"));
    connect(save, &QPushButton::clicked, this, &fifoWorkbench::saveChosen);
    QPushButton *load =
        newButton(tr("Load..."), "load",
                  tr("Loads elements from the start of the buffer\n"
                     "A CSV file (.csv) has a saved file's header, or the header\n"
                     "'index,value' over decimal, 0x hexadecimal or 0b binary values\n"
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
                             "block the last 'Write Block' wrote\nStale once the buffer "
                             "changes after the compare"));
    // However long the compare's lines grow, they scroll inside the group: the window keeps its
    // size.
    auto *scroll = new QScrollArea;
    scroll->setWidget(d_comparison);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The text has to be in the label before its minimum size is asked for below, or the scroll
    // area would be sized for an empty label. comparisonText needs only the buffer and the model,
    // which are both there by now.
    d_comparison->setText(comparisonText());
    // Room for the first text, which asks for a compare.
    scroll->setMinimumSize(d_comparison->minimumSizeHint());
    column->addWidget(scroll, 1);
    return group;
}

QWidget *fifoWorkbench::buildPlotPane()
{
    setHelp(d_plot, tr("The elements as a line over their index, valued as the table\n"
                       "writes them: unsigned in hexadecimal and binary, signed in decimal\n"
                       "Drag a rectangle to zoom in, turn the wheel to zoom,\n"
                       "right-click to zoom out, no further than all the data"));
    d_cursor = new QLabel;
    d_cursor->setObjectName(QStringLiteral("cursor"));
    connect(d_plot, &fifoPlot::cursorMoved, this, &fifoWorkbench::showCursor);
    QPushButton *reset =
        newButton(tr("Reset Zoom"), "resetZoom", tr("Shows all plotted elements again"));
    connect(reset, &QPushButton::clicked, d_plot, &fifoPlot::resetZoom);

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

// The texts are taken as they stand in the fields, without being parsed, so a value that 'Fill'
// would refuse is kept too. The element count is not part of the setup.
benchSetup::workbench fifoWorkbench::setup() const
{
    return {formatName(d_model->format()), d_patternKind->currentText(), d_patternValue->text(),
            d_patternStep->text(), d_patternSeed->text()};
}

void fifoWorkbench::applySetup(const benchSetup::workbench &setup)
{
    // Starting from the current format means that it stays selected if formatNamed sets nothing.
    fifoElementFormat format = d_model->format();
    formatNamed(setup.format, &format);
    d_format->setCurrentIndex(d_format->findData(int(format)));
    formatChosen();
    // findText gives -1 for a name that is not in the list, which would leave the box without a
    // selection and make patternChosen read kind 0. That is why the names need checking
    // beforehand. Setting the index does not send activated, hence the direct call to
    // patternChosen.
    d_patternKind->setCurrentIndex(d_patternKind->findText(setup.pattern));
    patternChosen();
    // Set after the format and the kind, these are only texts: nothing is parsed or written to the
    // buffer until the user fills.
    d_patternValue->setText(setup.value);
    d_patternStep->setText(setup.step);
    d_patternSeed->setText(setup.seed);
}

// The model takes the format first, because the plot, the comparison text and the column widths
// are then all derived from the model's. The pattern fields keep their text, which fillChosen
// reads in whatever format is selected at that time.
void fifoWorkbench::formatChosen()
{
    d_model->setFormat(fifoElementFormat(d_format->currentData().toInt()));
    d_plot->setFormat(d_model->format());
    showComparison();
    fitTable();
}

// Wide enough for the header and the widest value of the width in the format.
void fifoWorkbench::fitTable()
{
    const int width = d_buffer->width();
    // The value with only the top bit set is the most negative one, which is the longest in
    // decimal: at 8 bits, 1 << 7 is 128, sign-extended to -128, four characters against three for
    // 127. The shift is done on an unsigned 64-bit number so that a width of 64 works as well.
    const QString widest =
        formatElement(signExtended(quint64(1) << (width - 1), width), width, d_model->format());
    // Sets a column to the wider of its header and its sample value, each measured in the font it
    // is drawn with, and returns that width so the two can be added up.
    const auto fit = [this](int column, const QString &value) {
        const QString header =
            d_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int room =
            std::max(textWidth(d_table->horizontalHeader(), header), textWidth(d_table, value));
        d_table->setColumnWidth(column, room);
        return room;
    };
    // Indexes start at 0, so the widest one is the element count less one: 1024 elements need room
    // for "1023".
    const int columns = fit(fifoBufferModel::indexColumn, QString::number(d_buffer->elements() - 1))
                        + fit(fifoBufferModel::valueColumn, widest);
    // The vertical scroll bar and the frame on both sides take their room from the table's width.
    // Without them in the minimum, the columns would not fit beside the scroll bar.
    d_table->setMinimumWidth(columns + d_table->verticalScrollBar()->sizeHint().width()
                             + 2 * d_table->frameWidth());
}

void fifoWorkbench::elementCountChosen(int count)
{
    d_plot->setElementCount(count);
}

// Enables the fields the kind uses: value for a constant, value and step for a ramp, seed for a
// pseudo-random pattern. This also steers the checks, as fillChosen refuses a faulty value or step
// only when its field is enabled.
void fifoWorkbench::patternChosen()
{
    const auto kind = fifoPattern::Kind(d_patternKind->currentData().toInt());
    d_patternValue->setEnabled(kind == fifoPattern::constant || kind == fifoPattern::ramp);
    d_patternStep->setEnabled(kind == fifoPattern::ramp);
    d_patternSeed->setEnabled(kind == fifoPattern::pseudoRandom);
}

void fifoWorkbench::newSeed()
{
    // Draws from the full 64-bit range and writes the seed in decimal, the base in which
    // fillChosen reads it back.
    d_patternSeed->setText(QString::number(QRandomGenerator::global()->generate64()));
}

void fifoWorkbench::fill(const fifoPattern &pattern, int count)
{
    // The count is capped at the buffer's size, since callers other than the spin box may pass
    // more: 5000 for a buffer of 1024 elements yields 1024. The pattern is generated at the
    // buffer's current width.
    d_buffer->setElements(
        pattern.elements(std::min(count, d_buffer->elements()), d_buffer->width()));
}

// Reads and checks the fields before anything is written, so a refusal leaves the buffer as it
// was.
void fifoWorkbench::fillChosen()
{
    fifoPattern pattern;
    pattern.kind = fifoPattern::Kind(d_patternKind->currentData().toInt());
    // Ties each field to the member it fills, so that value and step pass through the same parsing
    // and the same refusal.
    const struct
    {
        QLineEdit *field;
        qint64 *value;
    } numbers[] = {{d_patternValue, &pattern.value}, {d_patternStep, &pattern.step}};
    for (const auto &number : numbers) {
        const fifoParsedElement parsed =
            parseElement(number.field->text(), d_buffer->width(), d_model->format());
        // Text in a disabled field cannot stop a fill: with a constant selected, a faulty step is
        // passed over because the kind does not use it.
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
    // The whole text must be a decimal number within 64 bits, otherwise seedRead is false and the
    // seed is 0. That matters only for the pseudo-random kind; for others the seed field is
    // disabled and its content ignored.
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
    // exec blocks until the user closes the box, so saveFile and loadFile update the status line
    // only after that.
    box.exec();
}

QString fifoWorkbench::saveFile(const QString &path)
{
    const int count = d_elementCount->value();
    const QString error = fifoBufferFile::save(path, *d_buffer, count, d_model->format());
    if (!error.isEmpty())
        refuse(tr("%1 was not saved: %2.").arg(path, error));
    // A failed save empties the status line, so that the message of an earlier success does not
    // remain beside it.
    d_fileStatus->setText(error.isEmpty()
                              ? tr("%1 elements saved to %2.").arg(count).arg(fileName(path))
                              : QString());
    return error;
}

QString fifoWorkbench::loadFile(const QString &path)
{
    int count = 0;
    const QString error = fifoBufferFile::load(path, *d_buffer, &count);
    if (!error.isEmpty())
        refuse(tr("%1 was not loaded, the buffer is unchanged: %2.").arg(path, error));
    // A file may hold fewer elements than the buffer. With 100 loaded into 1024, the message
    // reports 100 of 1024 and names 100 to 1023 as unchanged: the count is also the index of the
    // first element left alone, which is why %1 appears twice.
    const int elements = d_buffer->elements();
    if (!error.isEmpty())
        d_fileStatus->clear();
    else if (count == elements)
        d_fileStatus->setText(tr("%1 elements loaded from %2.").arg(count).arg(fileName(path)));
    else
        d_fileStatus->setText(
            tr("%1 of %2 elements loaded from %3; elements %1 to %4 are unchanged.")
                .arg(count)
                .arg(elements)
                .arg(fileName(path))
                .arg(elements - 1));
    return error;
}

// The file type chosen decides the form, and its extension goes on the name unless the name
// already ends with it; "All files" leaves the form to the name's ending.
void fifoWorkbench::saveChosen()
{
    QFileDialog dialog(this, tr("Save FIFO Buffer"), {}, fileFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // On a name typed without any extension the dialog adds it itself, before it asks whether to
    // replace that file.
    const auto typeChosen = [&dialog](const QString &filter) {
        const std::optional<fifoBufferFile::Form> form = formOfFilter(filter);
        dialog.setDefaultSuffix(form ? fifoBufferFile::extension(*form) : QString());
    };
    connect(&dialog, &QFileDialog::filterSelected, &dialog, typeChosen);
    // filterSelected reports only changes made in the dialog, so the filter selected at the start
    // has to be applied by hand.
    typeChosen(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString typed = dialog.selectedFiles().constFirst();
    const std::optional<fifoBufferFile::Form> form = formOfFilter(dialog.selectedNameFilter());
    const QString path = form ? fifoBufferFile::withExtension(typed, *form) : typed;
    // The dialog asks about replacing only the name it returned. If "data.txt" is typed with CSV
    // chosen, the extension is added here and the path becomes "data.txt.csv", a file the dialog
    // never asked about, so the question is put again for that one.
    if (path != typed && QFileInfo::exists(path) && !replaceConfirmed(path))
        return;
    saveFile(path);
}

bool fifoWorkbench::replaceConfirmed(const QString &path)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("%1 already exists.\nDo you want to replace it?").arg(path),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Pressing Enter keeps the existing file. Closing the box also counts as a refusal, since only
    // Yes confirms.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void fifoWorkbench::loadChosen()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load FIFO Buffer"), {}, fileFilters());
    // The path is empty when the user cancels the dialog. The chosen filter is not passed on;
    // loadFile gets the path alone.
    if (!path.isEmpty())
        loadFile(path);
}

QString fifoWorkbench::shown(qint64 value) const
{
    return formatElement(value, d_buffer->width(), d_model->format());
}

// Builds the text afresh from the buffer's last comparison: a prompt if there has been none, else
// an optional stale note, the summary and one line for each mismatch held in the comparison. A
// stale result is still shown, with the note above it.
QString fifoWorkbench::comparisonText() const
{
    const fifoComparison &comparison = d_buffer->comparison();
    if (!comparison.done)
        return tr("Write a block, then read it back:\nthe read elements are compared here.");
    QStringList lines;
    if (comparison.stale)
        lines.append(tr("Stale: the buffer has changed since this compare."));
    if (comparison.mismatchCount == 0)
        lines.append(tr("All %1 elements read match the written block.").arg(comparison.compared));
    else
        lines.append(tr("%1 of %2 elements read differ from the written block.")
                         .arg(comparison.mismatchCount)
                         .arg(comparison.compared));
    // The values are written at the width the comparison was made with, not the buffer's present
    // one, which may have changed since. The format is the current one, so formatChosen has to
    // rebuild this text.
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
