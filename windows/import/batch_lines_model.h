#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <string_view>

#include "batch/batch_file.h"

namespace kavron {

// The import window's list as a view sees it: one row per line of the imported file,
// read from the file's own buffer when a row is drawn, so that the list of a long file
// costs no more than the file. A row shows the first kShownBytes of its line: a record
// has at most 255 characters, and a line of millions would only take time and memory
// to lay out.
class BatchLinesModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr std::size_t kShownBytes = 4096;

  using QAbstractListModel::QAbstractListModel;

  // The lines to show in place of those shown before (a copy sharing their content).
  void SetLines(const BatchLines& lines);
  const BatchLines& Lines() const { return lines_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  BatchLines lines_;
};

// The part of a line that its row shows: its first kShownBytes, cut back to the start
// of a UTF-8 character.
std::string_view ShownPart(std::string_view line);

// The width of the widest row of lines in font, as QFontMetrics::horizontalAdvance
// measures the rows' texts. In a font whose printable ASCII characters are all alike
// (the list's fixed-pitch font), a row of those alone is as wide as any other of its
// length, so only the longest of them is measured; a row holding other characters (a
// TAB, a letter beyond ASCII) is measured once per pattern of them.
int WidestRow(const BatchLines& lines, const QFont& font);

}  // namespace kavron
