#pragma once

class GS;

// The handlers of the table's server events: "GT", "JT", "RTS", "DEALER", "BLIND", "SDC",
// "UTS", "TUT", "LT", "CALL" (and "ALLIN"), "CHECK", "FOLD", "DEALERPOT", "ADJUSTPOT" and
// "WD". Each reads its payload with the defaults of the protocol, refuses a malformed one
// whole, and hands the rest to PlayUI; an event for a seat that is not at the table changes
// nothing for that seat. Registered by the table screen when it is made.
void RegisterTableHandlers(GS& gs);
