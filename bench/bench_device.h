#pragma once
// A device that answers every record frame, `replyDelayUs` microseconds after
// it came in (0: at once): bound to 127.0.0.1 port 31461, acknowledging to
// 127.0.0.1 port 31462. Runs until `seconds` have passed or it has answered
// `records` frames; gives the count answered.
int RunBenchDevice(int records, int seconds, int replyDelayUs);
