// The project commands whose dialogs show or change distances and algorithm parameters:
// All Distances, Compute Distances, the distance norm, Select..., Display Savings and
// Display Insertion Penalties. Each opens its dialog over parent and, on OK, calls the
// project's own operation.
#pragma once

class CCommandRouter;
class IProjectWindows;
class QWidget;

void AddDistanceCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows);
