#include "flights/readpacer.h"

#include "base/progressform.h"

ReadPacer::ReadPacer(ProgressForm *form, qint64 totalBytes, int maximum)
  : form(form)
  , totalBytes(totalBytes)
  , maximum(maximum)
{
}

bool ReadPacer::keepGoing(qint64 bytesRead)
{
  if (form == nullptr)
    return true;
  if (polled && sinceLastPoll.elapsed() < PollInterval)
    return true;
  polled = true;
  int value = maximum;
  if (totalBytes > 0 && bytesRead < totalBytes)
    value = int(bytesRead * maximum / totalBytes);
  const bool cancelled = form->poll(value);
  sinceLastPoll.start();
  return !cancelled;
}

void ReadPacer::finish()
{
  if (form != nullptr)
    form->poll(maximum);
}
