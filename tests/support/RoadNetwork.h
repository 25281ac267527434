// A small synthetic road network written as OpenStreetMap XML, and its routing database
// built by planetsplitter: a town grid of residential streets with one-way streets, a river
// across the town with two bridges, and a motorway south of the town. Its
// nodes lie on whole arc-seconds, so facilities packed as degrees, minutes and seconds sit
// exactly on them, and the test knows the length of every detour.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

struct SRoadNetwork {
    int size = 8;              // size x size street crossings
    int lonStepSeconds = 8;    // about 159 m at 50 degrees north
    int latStepSeconds = 6;    // about 185 m
    int riverBelowRow = 3;     // the river runs between this row and the next
    int bridgeColumns[2] = {1, 6};
    int eastboundRow = 1;      // one-way: east only
    int northboundColumn = 2;  // one-way below the river: north only
    int motorwaySouthSeconds = 4;

    // Packed degrees-minutes-seconds of a crossing (10°E, 50°N is crossing 0, 0).
    int PackedLongitude(int x) const { return Pack(10 * 3600 + x * lonStepSeconds); }
    int PackedLatitude(int y) const { return Pack(50 * 3600 + y * latStepSeconds); }
    double Longitude(int x) const { return 10.0 + x * lonStepSeconds / 3600.0; }
    double Latitude(int y) const { return 50.0 + y * latStepSeconds / 3600.0; }

    // Great-circle metres of one block east-west (along row y) and south-north.
    double BlockEastMetres(int y) const { return Metres(Longitude(0), Latitude(y), Longitude(1), Latitude(y)); }
    double BlockNorthMetres() const { return Metres(Longitude(0), Latitude(0), Longitude(0), Latitude(1)); }

    static double Metres(double lon1, double lat1, double lon2, double lat2) {
        constexpr double kRadius = 6371008.8, kRad = 3.14159265358979323846 / 180.0;
        const double h = std::pow(std::sin((lat2 - lat1) * kRad / 2), 2) +
                         std::cos(lat1 * kRad) * std::cos(lat2 * kRad) *
                             std::pow(std::sin((lon2 - lon1) * kRad / 2), 2);
        return 2 * kRadius * std::asin(std::sqrt(h));
    }

    std::string OsmXml() const {
        std::string xml = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='rovan tests'>\n";
        auto node = [&xml](long id, double lon, double lat) {
            xml += "  <node id='" + std::to_string(id) + "' version='1' lat='" + Fixed(lat) +
                   "' lon='" + Fixed(lon) + "'/>\n";
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                node(Crossing(x, y), Longitude(x), Latitude(y));
        const double motorwayLat = 50.0 - motorwaySouthSeconds / 3600.0;
        const long motorwayWest = 100000, motorwayEast = 100001;
        node(motorwayWest, Longitude(0), motorwayLat);
        node(motorwayEast, Longitude(size - 1), motorwayLat);
        const long riverWest = 100002, riverEast = 100003;
        const double riverLat = (Latitude(riverBelowRow) + Latitude(riverBelowRow + 1)) / 2;
        node(riverWest, Longitude(0) - 0.001, riverLat);
        node(riverEast, Longitude(size - 1) + 0.001, riverLat);

        long wayId = 1;
        auto way = [&xml, &wayId](const std::vector<long>& nodes, const std::string& tags) {
            xml += "  <way id='" + std::to_string(wayId++) + "' version='1'>\n";
            for (long id : nodes)
                xml += "    <nd ref='" + std::to_string(id) + "'/>\n";
            xml += tags + "  </way>\n";
        };
        auto tag = [](const char* k, const std::string& v) {
            return std::string("    <tag k='") + k + "' v='" + v + "'/>\n";
        };
        for (int y = 0; y < size; ++y) {
            std::vector<long> row;
            for (int x = 0; x < size; ++x)
                row.push_back(Crossing(x, y));
            std::string tags = tag("highway", "residential") + tag("name", "Row " + std::to_string(y));
            if (y == eastboundRow)
                tags += tag("oneway", "yes");
            way(row, tags);
        }
        for (int x = 0; x < size; ++x)
            for (int y = 0; y + 1 < size; ++y) {
                const bool acrossRiver = y == riverBelowRow;
                if (acrossRiver && x != bridgeColumns[0] && x != bridgeColumns[1])
                    continue;
                std::string tags = tag("highway", "residential") + tag("name", "Column " + std::to_string(x));
                if (acrossRiver)
                    tags += tag("bridge", "yes");
                if (x == northboundColumn && y < riverBelowRow)
                    tags += tag("oneway", "yes");
                way({Crossing(x, y), Crossing(x, y + 1)}, tags);
            }
        // The motorway, open both ways, joined to the town's two south corners by links.
        way({motorwayWest, motorwayEast},
            tag("highway", "motorway") + tag("name", "Motorway") + tag("oneway", "no"));
        way({Crossing(0, 0), motorwayWest}, tag("highway", "motorway_link") + tag("name", "West Link") + tag("oneway", "no"));
        way({motorwayEast, Crossing(size - 1, 0)},
            tag("highway", "motorway_link") + tag("name", "East Link") + tag("oneway", "no"));
        way({riverWest, riverEast}, tag("waterway", "river") + tag("name", "River"));
        xml += "</osm>\n";
        return xml;
    }

    long Crossing(int x, int y) const { return 1 + static_cast<long>(y) * size + x; }

    static int Pack(int seconds) {
        const int d = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
        return (d * 100 + m) * 100 + s;
    }
    static std::string Fixed(double v) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 7);
        return std::string(buffer, result.ptr);
    }
};

// Writes the network into folder/roads.osm and builds its routing database in folder with
// planetsplitter; true when the database is there.
inline bool BuildRoadDatabase(const SRoadNetwork& network, const std::string& folder) {
    const std::string osm = folder + "/roads.osm";
    {
        std::ofstream out(osm);
        out << network.OsmXml();
        if (!out)
            return false;
    }
    const std::string command = "planetsplitter --dir='" + folder +
                                "' --tagging=/usr/share/routino/tagging.xml --loggable '" + osm +
                                "' > '" + folder + "/planetsplitter.log' 2>&1";
    return std::system(command.c_str()) == 0;
}
