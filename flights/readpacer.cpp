/*
 * Turns the position in a text into progress and polls the form at a limited rate; once a poll
 * reports a cancel, keepGoing stays false.
 */
#include "flights/readpacer.h"

#include "base/progressform.h"
#include "flights/flightfilelines.h"

ReadPacer::ReadPacer(ProgressForm *form, const FlightFileLines &lines, int maximum)
  : form(form)
  , lines(lines)
  , maximum(maximum)
{
}

bool ReadPacer::keepGoing()
{
  if (form == nullptr || cancelled)
    return !cancelled;
  if (polled && (lines.lineNumber() % LinesPerCheck != 0 || sinceLastPoll.elapsed() < PollInterval))
    return true;
  polled = true;
  const qint64 total = lines.size();
  const qint64 done = lines.position();
  // With maximum 100, 250 of 1000 gives 25; an empty text counts as read, which avoids dividing by
  // zero.
  const int value = total > 0 && done < total ? int(done * maximum / total) : maximum;
  cancelled = form->poll(value);
  sinceLastPoll.start();
  return !cancelled;
}

void ReadPacer::finish()
{
  if (form != nullptr && !cancelled)
    form->poll(maximum);
}
