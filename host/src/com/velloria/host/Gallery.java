package com.velloria.host;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;

/** Where saved screenshots go: <data>/gallery/<name>-<n>.png, n counting up from 1 past files already there. */
final class Gallery {
    /** What a picture's temporary file adds to its name while the launcher writes it, before 8 hex digits. */
    private static final String LEFTOVER_MARK = ".png.tmp";

    private final String dataFolder;
    private Path folder;
    private int next = 1;

    /**
     * Touches no file: the gallery is made ready at its first picture. Its file-system
     * calls would otherwise cost every launch the start-up of the JDK's file system classes.
     */
    Gallery(String dataFolder) {
        this.dataFolder = dataFolder;
    }

    /** The file for the next picture of that name, its folder made; null when the folder cannot be made. */
    Path nextPicture(String name) {
        try {
            if (folder == null) {
                folder = Path.of(dataFolder, "gallery");
                removeLeftovers();
            }
            Files.createDirectories(folder);
        } catch (IOException | RuntimeException e) {
            HostLog.line("host: cannot make the gallery in " + dataFolder + ": " + e.getMessage());
            return null;
        }
        String stem = safeStem(name);
        Path picture;
        // A link counts as taken, dangling or not: a picture is never written through one.
        do {
            picture = folder.resolve(stem + "-" + next++ + ".png");
        } while (Files.exists(picture, LinkOption.NOFOLLOW_LINKS));
        return picture;
    }

    /** The name as a plain file name: no folders, nothing hidden. */
    static String safeStem(String name) {
        String stem = name == null ? "" : name.replaceAll("[^A-Za-z0-9_-]", "_");
        return stem.isEmpty() ? "screenshot" : stem;
    }

    /**
     * A picture's temporary file: a name, ".png.tmp" and 8 lower-case hex digits. Matched by hand: a
     * regular expression here costs the launch several milliseconds of class loading and bootstrapping.
     */
    static boolean isLeftover(String name) {
        int digits = name.length() - 8;
        if (digits <= LEFTOVER_MARK.length() || !name.startsWith(LEFTOVER_MARK, digits - LEFTOVER_MARK.length()))
            return false;
        for (int i = digits; i < name.length(); ++i) {
            char c = name.charAt(i);
            if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f')) return false;
        }
        return true;
    }

    /** Temporary files of pictures whose writing a crash cut short. */
    private void removeLeftovers() {
        if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) return;
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(folder)) {
            for (Path entry : entries)
                if (isLeftover(entry.getFileName().toString())) Files.deleteIfExists(entry);
        } catch (IOException | RuntimeException e) {
            HostLog.line("host: cannot clear leftovers in the gallery " + folder + ": " + e.getMessage());
        }
    }
}
