// Takes no input, keeps no state and always returns 0.
int rigvistaHostclientProbe() { return 0; }
