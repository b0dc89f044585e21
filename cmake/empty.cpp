// Keeps the game library buildable while a folder has no sources yet.
