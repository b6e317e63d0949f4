// An ordinary script.
function greet(name) {
    var hour = new Date().getHours();
    return (hour < 12 ? "Good morning, " : "Hello, ") + name;
}

document.title = greet("world");
