# pharmacy: sources are added here as its screens are built.
