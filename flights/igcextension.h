#pragma once

#include <QByteArray>

// One fix extension announced by an IGC I record: where its characters lie
// in every B record after it, and its three-letter code as written.
class IgcExtension
{
public:
  int start = 0;  // first character, counted from 0
  int length = 0; // number of characters
  QByteArray code;
};
