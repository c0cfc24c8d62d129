// BhSocketInterface: one TCP connection as the camera-server protocol code reads and writes it.
#include "hostclient/BhSocketInterface.h"

BhSocketInterface::~BhSocketInterface() = default;

int BhSocketInterface::readWithin(void* buffer, size_t n, float) { return read(buffer, n); }
