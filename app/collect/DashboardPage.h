// The dashboard's page: one HTML document with its style, the chart library (uPlot, from the npm
// registry, pinned by app/collect/dashboard/package-lock.json) and its script inlined, built into the
// collector so that the page loads nothing from any other address.
#pragma once

#include <string>

namespace collect {

std::string DashboardPage();

} // namespace collect
