// BhConfigureHostsForCameras: gives the hosts of a BhIPHost the wanted cameras they are to serve.
#pragma once

#include "hostclient/BhIPHost.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// Decides which of the wanted camera names each host of hosts is to serve
/// (BhDovraProtocol::configureHostsForCameras for mode, a BhDovraProtocol::WantedCameraSupportMode)
/// and keeps the result as the hosts' wanted camera names. The names of hosts that answer
/// settings requests are read from their settings on the way; failures go onto handler and leave
/// every host unchanged.
void BhConfigureHostsForCameras(int mode, BhIPHost& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& handler);
/// BhConfigureHostsForCameras for the realtime mode.
void BhConfigureHostsForCameras(BhIPHost& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& handler);
