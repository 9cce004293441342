#pragma once

#include <QRegularExpression>

// The B record pattern as a regular expression: the plain form that the
// hand-written check of IgcBRecord must match exactly.
inline const QRegularExpression &igcBRecordPattern()
{
  static const QRegularExpression pattern(QStringLiteral(
    "^B[0-2][0-9][0-6][0-9][0-6][0-9][0-9][0-9][0-6][0-9][0-9][0-9][0-9][NS][0-1][0-9][0-9][0-6][0-9][0-9][0-9]"
    "[0-9][EW][AV][0-9,-][0-9][0-9][0-9][0-9][0-9,-][0-9][0-9][0-9][0-9]"));
  return pattern;
}
