package com.velloria.host;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/** Where saved screenshots go: <data>/gallery/<name>-<n>.png, n counting up from 1 past files already there. */
final class Gallery {
    private final Path folder;
    private int next = 1;

    Gallery(Path dataFolder) {
        folder = dataFolder.resolve("gallery");
    }

    /** The file for the next picture of that name, its folder made; null when the folder cannot be made. */
    Path nextPicture(String name) {
        try {
            Files.createDirectories(folder);
        } catch (IOException | RuntimeException e) {
            HostLog.line("host: cannot make the gallery " + folder + ": " + e.getMessage());
            return null;
        }
        String stem = safeStem(name);
        Path picture;
        do {
            picture = folder.resolve(stem + "-" + next++ + ".png");
        } while (Files.exists(picture));
        return picture;
    }

    /** The name as a plain file name: no folders, nothing hidden. */
    static String safeStem(String name) {
        String stem = name == null ? "" : name.replaceAll("[^A-Za-z0-9_-]", "_");
        return stem.isEmpty() ? "screenshot" : stem;
    }
}
