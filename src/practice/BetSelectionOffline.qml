import Quillora.Table

// The practice table's bet selector: the online table's panel, bound to the practice nodes.
BetSelection {}
