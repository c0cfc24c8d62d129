// CameraHostReports: what each host reported during one update, and its merge into the per-camera arrays.
#pragma once

#include <map>

#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhIPHost.h"

/// The latest list each host reported during one update, keyed by the host's index in its host
/// set; a later report of the same host replaces the earlier one. An empty map allocates nothing.
template <class List>
using CameraHostReports = std::map<int, List>;

/// For every camera c of hosts (from 1 to the total camera count): when the reports hold a list
/// of c's host long enough to have an entry for c's number within it, perCamera[c - 1] becomes a
/// copy of that entry (a null entry makes it null); otherwise it keeps its value. Cameras beyond
/// perCamera's size are passed over, so the array never grows.
void mergeRectangularMasks(BhDovraProtocol::RectangularMaskLists& perCamera,
                           const CameraHostReports<BhDovraProtocol::RectangularMaskLists>& reports,
                           const BhIPHost& hosts);
/// The same for online states.
void mergeOnlineStates(BhDovraProtocol::OnlineStates& perCamera,
                       const CameraHostReports<BhDovraProtocol::OnlineStates>& reports, const BhIPHost& hosts);
/// The same for glob counts.
void mergeGlobCounts(BhDovraProtocol::GlobCounts& perCamera,
                     const CameraHostReports<BhDovraProtocol::GlobCounts>& reports, const BhIPHost& hosts);

/// The camera index over all hosts (from 0) of camera, an index within host hostIndex of hosts
/// (from 0); -1 when hostIndex names no host or camera lies outside that host's cameras, after a
/// line saying so on the error stream (what is the report the line names).
int cameraIndexOfHostCamera(const BhIPHost& hosts, int hostIndex, int camera, const char* what);

/// A setting change or a threshold change that host hostIndex of hosts reported for its camera
/// (from 0), passed on to changes with the camera index over all hosts; dropped as
/// cameraIndexOfHostCamera says.
void passHostSettingChange(const BhIPHost& hosts, int hostIndex, int camera, const BtStr& name, double value,
                           CameraSettingChangedHandlerInterface& changes);
void passHostThresholdChange(const BhIPHost& hosts, int hostIndex, int camera, int value,
                             CameraSettingChangedHandlerInterface& changes);
