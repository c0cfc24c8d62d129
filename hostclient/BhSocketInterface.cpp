// BhSocketInterface: one TCP connection as the camera-server protocol code reads and writes it.
#include "hostclient/BhSocketInterface.h"

BhSocketInterface::~BhSocketInterface() = default;
