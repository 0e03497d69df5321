#pragma once

#include <QString>

class registerTreeModel;

// The registers the user asked to see: those whose name, offset or fields' names hold the text,
// and, while the compare with reset is on, only those whose value read last differs from their
// reset value. A shown register shows all its fields.
class registerFilter
{
public:
    void setText(const QString &text) { d_text = text.trimmed(); }
    void setDifferingOnly(bool differing) { d_differingOnly = differing; }
    bool differingOnly() const { return d_differingOnly; }

    bool accepts(const registerTreeModel &model, qsizetype index) const;

private:
    QString d_text;
    bool d_differingOnly = false;
};
