// Holds the precompiled header the build shares.
