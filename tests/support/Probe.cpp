// Returns the constant 0 and touches no state.
int rigvistaSupportProbe() { return 0; }
