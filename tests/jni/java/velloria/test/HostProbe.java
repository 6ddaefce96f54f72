package velloria.test;

import com.android.googleplayservices.GameCenter;
import com.tovlasoft.AdNetworks.AdsHandler;
import com.tovlasoft.AdNetworks.ChartboostBridge;
import com.velloria.game.VelloriaActivity;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;

/** Calls every method the host classes offer the game, found by reflection, with sample arguments. */
public final class HostProbe {
    private static final Class<?>[] HOST_CLASSES = {
        AdsHandler.class, GameCenter.class, VelloriaActivity.class, ChartboostBridge.class
    };

    private HostProbe() {}

    public static int methodCount() {
        return methods().size();
    }

    /** Calls the index-th method and returns "Class.name" + its JNI signature, e.g. "GameCenter.postScore(Ljava/lang/String;I)V". */
    public static String invoke(int index) throws ReflectiveOperationException {
        Method m = methods().get(index);
        Class<?>[] types = m.getParameterTypes();
        Object[] args = new Object[types.length];
        for (int i = 0; i < types.length; i++) args[i] = sample(types[i]);
        m.invoke(null, args);
        return m.getDeclaringClass().getSimpleName() + "." + m.getName() + signature(m);
    }

    private static List<Method> methods() {
        List<Method> found = new ArrayList<>();
        for (Class<?> c : HOST_CLASSES) {
            Arrays.stream(c.getDeclaredMethods())
                    .filter(m -> Modifier.isPublic(m.getModifiers()) && Modifier.isStatic(m.getModifiers())
                            && !Modifier.isNative(m.getModifiers()))
                    .sorted(Comparator.comparing(Method::getName))
                    .forEach(found::add);
        }
        return found;
    }

    private static Object sample(Class<?> type) {
        if (type == int.class) return 1;
        if (type == long.class) return 1L;
        if (type == boolean.class) return true;
        return "probe";
    }

    private static String signature(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) s.append(descriptor(p));
        return s.append(')').append(descriptor(m.getReturnType())).toString();
    }

    private static String descriptor(Class<?> type) {
        if (type == void.class) return "V";
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == boolean.class) return "Z";
        return "L" + type.getName().replace('.', '/') + ";";
    }
}
